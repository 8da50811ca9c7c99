// A header over a tab-column combo box: its sections size the combo's columns.
#pragma once

#include "controls/TabHeader.h"

class TrhTabComboHeader : public detail::TTabHeader<TrhTabComboBox> {
public:
    using TTabHeader::TTabHeader;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    float About() const { return 0.9f; }
    void SetAbout(float) {}
};
