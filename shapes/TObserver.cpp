/*
 * An observer that does not override Update ignores every change.
 */
#include "shapes/TObserver.h"

void TObserver::Update(TShape*) { }
