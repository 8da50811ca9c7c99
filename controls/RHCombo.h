// A combo box whose drop-down list has a width of its own, which may be wider
// than the box. Until the width is set, it follows the box: Width - 8 for the
// styles with an edit field, Width for the others.
#pragma once

#include "platform/classes/controls/ComboBox.h"

#include <cstdint>

class TrhCustomComboBox : public TComboBox {
public:
    explicit TrhCustomComboBox(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    // The drop-down list's width in pixels; setting a different one keeps it
    // from following the box.
    uint16_t DropDownWidth() const { return dropDownWidth_; }
    void SetDropDownWidth(uint16_t Value);
    // The width the list follows while none was set: csDropDown and csSimple
    // Width - 8 (0 below 9), the other styles Width.
    uint16_t DefaultDropDownWidth() const;
    float About() const { return 1.2f; }
    void SetAbout(float) {}

    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
    void SetStyle(TComboBoxStyle Value) override;
    void WndProc(TMessage& Message) override;

protected:
    // A stored width equal to the default keeps following the box.
    void Loaded() override;

private:
    void FollowBox();
    void WidenList(HWND List) const;

    uint16_t dropDownWidth_ = 0;
    bool explicitWidth_ = false;
};
