/*
 * Puts itself forward as the shared registry when it wakes.
 */
#include "fx/NodeMaterialManger.h"

void NodeMaterialManger::Awake() {
    instance.Claim(this);
}
