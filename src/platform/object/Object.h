#pragma once
// The base of everything that lives in a scene: game objects and their components. An object
// registers itself for a generational id when it is made and gives it up when it dies, so
// handles (Ref<T>) to it read empty from then on.

#include <string>

#include "platform/object/ObjectId.h"

namespace br {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }

private:
    ObjectId id_;
};

}  // namespace br
