/*
 * Lets an object define its own extra form data, and adds a "Strings" list for string lists, read
 * as one string per entry.
 */
#include "platform/classes/core/Filer.h"

#include "platform/classes/core/FormReader.h"
#include "platform/classes/core/FormWriter.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/UpdateScope.h"

namespace {

void ReadStrings(TStrings& Strings, TReader& Reader)
{
    Reader.ReadListBegin();
    {
        // Clear and the adds report as one update, closed before the list end is read.
        TUpdateScope update(Strings);
        Strings.Clear();
        while (!Reader.EndOfList())
            Strings.Add(Reader.ReadString());
    }
    Reader.ReadListEnd();
}

void WriteStrings(const TStrings& Strings, TWriter& Writer)
{
    Writer.WriteListBegin();
    for (int32_t I = 0; I < Strings.Count(); ++I)
        Writer.WriteString(Strings.Strings(I));
    Writer.WriteListEnd();
}

} // namespace

void DefineExtraProperties(TPersistent& Instance, TFiler& Filer)
{
    Instance.DefineProperties(&Filer);
    // HasData is false for an empty list, so nothing is written for it.
    if (auto* Strings = dynamic_cast<TStrings*>(&Instance))
        Filer.DefineProperty(
            "Strings", [Strings](TReader* Reader) { ReadStrings(*Strings, *Reader); },
            [Strings](TWriter* Writer) { WriteStrings(*Strings, *Writer); }, Strings->Count() > 0);
}
