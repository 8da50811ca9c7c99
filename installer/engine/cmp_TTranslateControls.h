// A label and a bit button whose caption is the installer's text number GLID
// in the current language (0: translated by its English text like any other).
#pragma once

#include "platform/classes/controls/Buttons.h"
#include "platform/classes/controls/StdCtrls.h"

class TTranslateLabel : public TLabel {
public:
    using TLabel::TLabel;
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    int32_t GLID() const { return glid_; }
    void SetGLID(int32_t Value) { glid_ = Value; }

private:
    int32_t glid_ = 0;
};

class TTranslateBitBtn : public TBitBtn {
public:
    using TBitBtn::TBitBtn;
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    int32_t GLID() const { return glid_; }
    void SetGLID(int32_t Value) { glid_ = Value; }

private:
    int32_t glid_ = 0;
};

// The text number of a TTranslateLabel or TTranslateBitBtn; 0 for any other
// component.
int32_t GLIDOf(const TComponent& Component);
