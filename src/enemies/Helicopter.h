#pragma once
// The helicopter of the finish platform. It waits out of sight above the platform with its
// rotors turning; at the finish the level lands it, opens its door for the saved hostages,
// and sends it off once the last of them has jumped in. The level reads its landing points;
// the fighter's camera looks at its body after the last wave.

#include <array>
#include <vector>

#include "platform/content/FieldCodec.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace br {

class GameObject;
class ParticleSystem;
class Transform;

class Helicopter final : public Component {
    BR_TYPE(Helicopter)
public:
    enum class TransportType { default_ = 0, space = 1 };

    static inline Helicopter* instance = nullptr;

    Ref<GameObject> body;                  // the visible helicopter
    std::vector<Ref<GameObject>> vanesUp;  // main rotors
    Ref<GameObject> vaneBack;              // tail rotor
    Ref<Transform> parentTpPoints;         // children: where saved hostages appear
    Ref<Transform> parentHsPoints;         // children: where they run; the last two lead inside
    // Authored with the model; the moves below use their own timings.
    float height = 0, timeUp = 0, timeFly = 0, timeRotate = 0, rotation = 0;
    Ref<GameObject> door;
    std::vector<Ref<ParticleSystem>> fireFXs;  // engine fire of the space transport
    TransportType transportType = TransportType::default_;

    static constexpr float kLandDrop = 33;  // how far above the platform it waits
    static constexpr float kTakeOffRise = 25;
    static constexpr float kDoorTravel = 0.95f;
    static constexpr float kRotorTurn = 0.45f;  // seconds per turn of a rotor

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Land();
    void Fly();
    void MoveDoor(bool open);

    bool landed() const { return landed_; }
    bool flying() const { return flying_; }

private:
    void TakeOff(float delay);

    bool landed_ = false;
    bool flying_ = false;
};

template <>
struct EnumNames<Helicopter::TransportType> {
    static constexpr std::array names{"default", "space"};
};

}  // namespace br
