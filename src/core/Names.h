#pragma once
// Random names, hobbies and country flags for the people of the game, from authored lists of
// one entry a line. Names are dealt without repeats until a list runs out; hobbies may repeat.

#include <memory>
#include <string>
#include <vector>

#include "platform/content/Asset.h"
#include "platform/object/Component.h"

namespace br {

class Texture;

class Names final : public Component {
    BR_TYPE(Names)
public:
    std::shared_ptr<TextAsset> femaleNamesAsset;
    std::shared_ptr<TextAsset> maleNamesAsset;
    std::shared_ptr<TextAsset> lastNamesAsset;
    std::shared_ptr<TextAsset> hobbies;
    std::vector<std::shared_ptr<Texture>> countries;

    std::vector<std::string> femaleNames;
    std::vector<std::string> maleNames;
    std::vector<std::string> lastNames;
    std::vector<std::string> hobbiesStrings;

    // Each returns "" once its list is empty.
    std::string GetFemaleName();
    std::string GetMaleName();
    std::string GetLastName();
    std::string GetHobby();
    std::shared_ptr<Texture> GetCountries();
    // Keeps only the female names of at most 10 characters.
    void RemoveOversize();

private:
    static void FillOnce(std::vector<std::string>& list, const std::shared_ptr<TextAsset>& from,
                         bool& filled);
    static std::string Deal(std::vector<std::string>& list);

    bool femaleFilled_ = false, maleFilled_ = false, lastFilled_ = false, hobbiesFilled_ = false;
};

}  // namespace br
