// Names for components made at run time.
#pragma once

#include <string>

class TComponent;

// Names Component Base, or else Base1, Base2 ... the first name no other
// component of its owner has. A Base that is no identifier raises
// EComponentError once instead of being tried with every number.
void UniqueName(TComponent* Component, const std::string& Base);
