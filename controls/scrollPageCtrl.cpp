/*
 * Registers both classes during static initialisation and builds their metaclasses once, on first
 * use. The sheet gets the page-sheet properties, and the control publishes ActivePage.
 */
#include "controls/scrollPageCtrl.h"

#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"

namespace {

// The comma expression runs RegisterClasses when this constant is initialised.
const bool Registered = (RegisterClasses({&TScrollingPageControl::StaticClass(), &TScrollingTabSheet::StaticClass()}),
                         true);

} // namespace

const TMetaClass& TScrollingTabSheet::StaticClass()
{
    static const TMetaClass Class =
        PageSheetProperties<TScrollingTabSheet>("TScrollingTabSheet", &TScrollingWinControl::StaticClass()).Build();
    return Class;
}

TScrollingPageControl* TScrollingTabSheet::PageControl() const
{
    // Null when the sheet has no control, or when its control is not a TScrollingPageControl.
    return dynamic_cast<TScrollingPageControl*>(Control());
}

void TScrollingTabSheet::SetPageControl(TScrollingPageControl* Value)
{
    // Setting the parent is what moves the sheet into the control.
    SetParent(Value);
}

void TScrollingTabSheet::CreateParams(TCreateParams& Params)
{
    TPageSheet<TScrollingWinControl>::CreateParams(Params);
    Params.WindowClassStyle &= ~(CS_HREDRAW | CS_VREDRAW);
}

const TMetaClass& TScrollingPageControl::StaticClass()
{
    using C = TScrollingPageControl;
    static const TMetaClass Class = TClassBuilder<C>("TScrollingPageControl", &TCustomTabControl::StaticClass())
                                        .Component("ActivePage", &C::ActivePage, &C::SetActivePage)
                                        .Build();
    return Class;
}
