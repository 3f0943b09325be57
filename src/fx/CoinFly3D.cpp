#include "fx/CoinFly3D.h"

void CoinFly3D::Awake() {
    instance.Claim(this);
}
