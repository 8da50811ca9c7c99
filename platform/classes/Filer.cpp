/*
 * Lets a filer reach an instance's DefineProperties from outside the class.
 */
#include "platform/classes/Filer.h"

#include "platform/rtl/Persistent.h"

void DefineExtraProperties(TPersistent& Instance, TFiler& Filer)
{
    Instance.DefineProperties(&Filer);
}
