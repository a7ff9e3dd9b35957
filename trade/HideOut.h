#pragma once
#include "trade/Property.h"

// The hideout: a commercial property that needs a laptop.
class HideOut : public CommercialProperty {};
