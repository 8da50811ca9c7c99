// Forms read their stored form from their program's resources: a "FORM"
// resource named after the form class, in the text form format.
#pragma once

#include "platform/classes/core/Component.h"
#include "platform/win/kernel/Resources.h"

// Reads into Instance the form resource of each class from just below
// RootAncestor down to Instance's own class, ancestors first, so that a form
// derived from another form gets both files. False when none of them has a
// form resource in Module.
bool InitInheritedComponent(TComponent* Instance, const TMetaClass& RootAncestor, HINSTANCE Module = HInstance);
