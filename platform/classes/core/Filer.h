// What form-file reading and writing have in common: the root component and
// the extra data that an object stores beside its published properties
// (DefineProperties calls DefineProperty/DefineBinaryProperty on the filer;
// the reader calls ReadData when the property is in the file, the writer
// calls WriteData when HasData says there is something to write).
#pragma once

#include "platform/rtl/Object.h"

#include <functional>
#include <string>

class TComponent;
class TPersistent;
class TReader;
class TWriter;
class TStream;

using TReaderProc = std::function<void(TReader* Reader)>;
using TWriterProc = std::function<void(TWriter* Writer)>;
using TStreamProc = std::function<void(TStream* Stream)>;

class TFiler : public TObject {
public:
    std::string ClassName() const override { return "TFiler"; }

    // The component whose form is being read or written.
    TComponent* Root() const { return root_; }

    virtual void DefineProperty(const std::string& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                                bool HasData) = 0;
    // Binary data: the stream holds exactly the property's bytes.
    virtual void DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData,
                                      const TStreamProc& WriteData, bool HasData) = 0;

protected:
    TComponent* root_ = nullptr;
};

// Lets Instance define its extra data: its own DefineProperties, and for the
// runtime's TStrings the "Strings" list of its lines.
void DefineExtraProperties(TPersistent& Instance, TFiler& Filer);
