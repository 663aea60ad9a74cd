#include "support/headless_fixture.h"
