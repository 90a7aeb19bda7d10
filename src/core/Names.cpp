/*
 * Turns authored text into lists on first use and draws random entries from them. The name getters
 * go through FillOnce and then Deal, which takes the entry out of the list; hobbies and countries
 * are picked and left in place. The filled flags keep a list that has been dealt empty from being
 * filled again.
 */
#include "core/Names.h"

#include <algorithm>

#include "platform/object/Register.h"
#include "platform/render/Texture.h"
#include "platform/util/Random.h"

namespace br {

BR_REGISTER_COMPONENT(Names, .fields = FieldTable::Of<Names>()
                                           .Add("femaleNamesAsset", &Names::femaleNamesAsset)
                                           .Add("maleNamesAsset", &Names::maleNamesAsset)
                                           .Add("lastNamesAsset", &Names::lastNamesAsset)
                                           .Add("hobbies", &Names::hobbies)
                                           .Add("countries", &Names::countries))

void Names::FillOnce(std::vector<std::string>& list, const std::shared_ptr<TextAsset>& from,
                     bool& filled) {
    if (filled) return;
    // Set before the asset is looked at, so a missing asset counts as an empty list and is not
    // tried again.
    filled = true;
    if (!from) return;
    size_t start = 0;
    const std::string& text = from->text;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack its newline. "Ann\r\n\nEve" gives "Ann" and "Eve": the empty line
        // in between is dropped.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();  // files saved on Windows
        if (!line.empty()) list.push_back(std::move(line));
        start = end + 1;
    }
}

std::string Names::Deal(std::vector<std::string>& list) {
    if (list.empty()) return "";
    // The index is used unchecked, so it relies on Range leaving out its upper bound.
    size_t at = size_t(Random::Range(0, int(list.size())));
    std::string picked = std::move(list[at]);
    list.erase(list.begin() + long(at));
    return picked;
}

std::string Names::GetFemaleName() {
    FillOnce(femaleNames, femaleNamesAsset, femaleFilled_);
    return Deal(femaleNames);
}

std::string Names::GetMaleName() {
    FillOnce(maleNames, maleNamesAsset, maleFilled_);
    return Deal(maleNames);
}

std::string Names::GetLastName() {
    FillOnce(lastNames, lastNamesAsset, lastFilled_);
    return Deal(lastNames);
}

std::string Names::GetHobby() {
    FillOnce(hobbiesStrings, hobbies, hobbiesFilled_);
    if (hobbiesStrings.empty()) return "";
    return hobbiesStrings[size_t(Random::Range(0, int(hobbiesStrings.size())))];
}

std::shared_ptr<Texture> Names::GetCountries() {
    if (countries.empty()) return nullptr;
    return countries[size_t(Random::Range(0, int(countries.size())))];
}

void Names::RemoveOversize() {
    // The list is filled first; otherwise a later fill would bring the long names back.
    FillOnce(femaleNames, femaleNamesAsset, femaleFilled_);
    std::erase_if(femaleNames, [](const std::string& n) { return n.size() > 10; });
}

}  // namespace br
