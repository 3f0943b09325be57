#include "fx/JellyImplulse.h"

#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

void JellyImplulse::OnCollisionEnter(const Engine::Collision& collision) {
    Engine::Rigidbody* body = collision.rigidbody;
    // Normalized() gives zero below 1e-5, so a body (nearly) at rest is not pushed.
    if (body != nullptr) body->AddForce(body->velocity.Normalized() * kForce);
}
