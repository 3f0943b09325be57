#include "engine/core/Object.h"

namespace Engine {
namespace {
uint64_t NextInstanceId() {
    static uint64_t next = 0;
    return ++next;
}
} // namespace

Object::Object() : liveness(std::make_shared<Liveness>()), instanceId(NextInstanceId()) {
    liveness->object = this;
}

Object::Object(const Object&) : Object() {}

Object::~Object() {
    liveness->object = nullptr;
}

} // namespace Engine
