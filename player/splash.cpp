#include "player/splash.h"

#include "cdcommon/Globalv.h"
#include "platform/classes/core/ClassBuilder.h"

const TMetaClass& TSplashFrm::StaticClass()
{
    using F = TSplashFrm;
    static const TMetaClass Class =
        TClassBuilder<F>("TSplashFrm", &TForm::StaticClass()).Handler("FormShow", &F::FormShow).Build();
    return Class;
}

TSplashFrm::TSplashFrm(TComponent* AOwner) : TForm(AOwner)
{
    InitForm();
    Border = StoredComponent<TPanel>(*this, "Border");
    AppImage = StoredComponent<TSmartImage>(*this, "AppImage");
    ProgressBar1 = StoredComponent<TProgressBar>(*this, "ProgressBar1");
    AppNameLbl = StoredComponent<TrhLabel3D>(*this, "AppNameLbl");
    VerLbl = StoredComponent<TrhLabel3D>(*this, "VerLbl");
    Comments = StoredComponent<TrhLabel3D>(*this, "Comments");
    Copyright = StoredComponent<TrhLabel3D>(*this, "Copyright");
    LoadingLbl = StoredComponent<TrhLabel3D>(*this, "LoadingLbl");
    VerLbl->SetCaption("V. " + ProgramVersion);
}

void TSplashFrm::FormShow(TObject*)
{
    AppImage->SetBounds(5, 5, AppImage->Width(), AppImage->Height());
    AppImage->SetAutoSize(true);
    const RECT Picture = AppImage->BoundsRect();
    // The form only ever grows here, keeping 10 pixels under the picture; a picture ending at 120
    // needs a client height of at least 130.
    if (ClientHeight() < Picture.bottom + 10)
        SetClientHeight(Picture.bottom + 10);

    const int32_t BarLeft = Picture.right + 5;
    const int32_t BarHeight = ProgressBar1->Height();
    // The bar's bottom lines up with the picture's, and it ends 10 pixels short of the border's
    // client width; a picture ending at right 105 gives left 110 and, in a 400-wide border, a
    // width of 280.
    ProgressBar1->SetBounds(BarLeft, Picture.bottom - BarHeight, Border->ClientWidth() - 10 - BarLeft, BarHeight);

    PlaceLabel(AppNameLbl, Picture.top);
    PlaceLabel(VerLbl, AppNameLbl->Top() + AppNameLbl->Height() + 5);
    // Labels placed at 0 only get their width and height here; each top is set next, measured from
    // the control below it.
    PlaceLabel(LoadingLbl, 0);
    LoadingLbl->SetTop(ProgressBar1->Top() - 2 - LoadingLbl->Height());
    PlaceLabel(Comments, 0);
    Comments->SetTop(LoadingLbl->Top() - 5 - Comments->Height());
    PlaceLabel(Copyright, 0);
    Copyright->SetTop(Comments->Top() - 5 - Copyright->Height());
}

void TSplashFrm::PlaceLabel(TrhLabel3D* Label, int32_t Top)
{
    // Auto-size is on just long enough to measure the text height, then off so the bar's width set
    // next stays.
    Label->SetAutoSize(true);
    const int32_t Height = Label->Height();
    Label->SetAutoSize(false);
    Label->SetBounds(ProgressBar1->Left(), Top, ProgressBar1->Width(), Height);
}
