/*
 * GenerateStage starts a routine that filters the slots by banned template names, removes the
 * previous pieces and then instantiates one drawn candidate per remaining slot under this object.
 * stageObjects ties the runs together: Lay appends to it and ClearStage destroys what it lists, so
 * clearing has to come before laying. The spline must be set, since Lay uses it unchecked.
 */
#include "level/DynamicTrack.h"

#include <algorithm>
#include <filesystem>

#include "platform/app/Application.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/scene/Instantiate.h"
#include "platform/tween/Spline.h"
#include "platform/util/Random.h"

namespace br {
namespace {

// A template is known by its file's name, as the designers see it; one built in code by its
// root's.
std::string TemplateName(const Prefab& prefab) {
    // The stem drops the folders and the last extension: "stages/Gate.prefab" gives "Gate", which
    // is what a banned list has to spell.
    if (!prefab.path().empty()) return std::filesystem::path(prefab.path()).stem().string();
    return prefab.root() ? prefab.root()->name : std::string();
}

// Empty parts are dropped but spaces are kept: "a,,b" gives "a" and "b", while "a, b" gives "a"
// and " b". An empty list gives no parts.
std::vector<std::string> SplitAtCommas(const std::string& list) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= list.size()) {
        const size_t comma = std::min(list.find(',', start), list.size());
        if (comma > start) parts.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return parts;
}

}  // namespace

const FieldTable& DynamicTrack::StageSpawn::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<StageSpawn>()
            .Add("spawnName", &StageSpawn::spawnName)
            .Add("placement", &StageSpawn::placement)
            .Add("offset", &StageSpawn::offset)
            .Add("prefabs", &StageSpawn::prefabs)
            .Add("disabled", &StageSpawn::disabled);
    return *table;
}

BR_REGISTER_COMPONENT(DynamicTrack, .fields = FieldTable::Of<DynamicTrack>()
                                                  .Required("spline", &DynamicTrack::spline)
                                                  .Add("stageSpawns", &DynamicTrack::stageSpawns)
                                                  .Add("bannedSpawns", &DynamicTrack::bannedSpawns)
                                                  .Add("stageObjects", &DynamicTrack::stageObjects)
                                                  .Add("stageLenght", &DynamicTrack::stageLenght))

void DynamicTrack::GenerateStage(const std::string& bannedList) {
    StartRoutine(Generate(bannedList));
}

// The list is taken by value because the routine reads it after its waits, when the caller's
// string may be gone.
Routine DynamicTrack::Generate(std::string bannedList) {
    // 1. Four frame ends, so that whatever the designers' tools changed has settled.
    for (int i = 0; i < 4; ++i)
        co_await Wait::EndOfFrame();
    // 2. The banned names.
    bannedSpawns = bannedList;
    const std::vector<std::string> banned = SplitAtCommas(bannedList);
    // 3. The slots kept, in order.
    std::vector<const StageSpawn*> kept;
    // These pointers reach into stageSpawns, so the vector must not be resized until the last slot
    // is laid; no wait comes in between.
    for (const StageSpawn& slot : stageSpawns)
        if (!IsBanned(slot, banned)) kept.push_back(&slot);
    // 4. The last generation goes.
    ClearStage();
    // 5. One candidate drawn for every slot kept.
    for (const StageSpawn* slot : kept)
        Lay(*slot);
}

// One banned candidate drops the whole slot, even if its others are allowed. Names must match
// exactly, and empty entries are ignored.
bool DynamicTrack::IsBanned(const StageSpawn& slot, const std::vector<std::string>& banned) const {
    return std::ranges::any_of(slot.prefabs, [&](const std::shared_ptr<Prefab>& p) {
        return p && std::ranges::find(banned, TemplateName(*p)) != banned.end();
    });
}

void DynamicTrack::Lay(const StageSpawn& slot) {
    if (slot.prefabs.empty()) return;  // nothing to draw from
    const auto& pick = slot.prefabs[size_t(Random::Range(0, int(slot.prefabs.size())))];
    // Checked after the draw, so a disabled slot still draws a candidate.
    if (!pick || slot.disabled) return;
    GameObject* laid = Instantiate(*pick, transform());
    // The offset is added along the track's axes, not turned with the spline's direction at that
    // point.
    laid->transform()->SetLocalPosition(spline->GetPositionAtDistance(slot.placement) +
                                        slot.offset);
    laid->transform()->SetLocalRotation(
        spline->GetOrientation(spline->DistanceToRelative(slot.placement)));
    stageObjects.emplace_back(laid);
}

void DynamicTrack::ClearStage() {
    for (const Ref<GameObject>& laid : stageObjects) {
        // A piece already destroyed elsewhere leaves an empty reference here.
        if (!laid) continue;
        if (Application::isPlaying)
            Destroy(laid.get());
        else
            DestroyImmediate(laid.get());
    }
    stageObjects.clear();
}

}  // namespace br
