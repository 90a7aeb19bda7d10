#pragma once
// The stage scenery the physics and laser benchmarks measure against: a 60 × 60 floor and
// `crates` boxes of random size and heading standing on it (drawn from the seeded sequence).

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/util/Random.h"
#include "platform/util/Rotation.h"

namespace br {

inline void BuildFloorAndCrates(int crates) {
    auto* floor = GameObject::Create("Floor")->AddComponent<BoxCollider>();
    floor->size = {60, 1, 60};
    floor->transform()->SetPosition({0, -0.5f, 0});
    for (int i = 0; i < crates; ++i) {
        auto* box = GameObject::Create("Scenery")->AddComponent<BoxCollider>();
        box->size = {Random::Range(0.5f, 3.0f), Random::Range(0.5f, 2.0f),
                     Random::Range(0.5f, 3.0f)};
        box->transform()->SetPosition(
            {Random::Range(-28.0f, 28.0f), box->size.y / 2, Random::Range(-28.0f, 28.0f)});
        box->transform()->SetRotation(Euler(0, Random::Range(0.0f, 90.0f), 0));
    }
}

}  // namespace br
