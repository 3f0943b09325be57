#include "engine/core/Object.h"

namespace Engine {
namespace {
uint64_t NextInstanceId() {
    static uint64_t next = 0;
    return ++next;
}
} // namespace

Object::Object() : instanceId(NextInstanceId()) {}

Object::Object(const Object&) : Object() {}

Object::~Object() {
    if (liveness) liveness->object = nullptr;
}

void Object::MakeLivenessRecord() const {
    liveness = std::make_shared<Liveness>();
    liveness->object = const_cast<Object*>(this);
}

} // namespace Engine
