/*
 * Pairs the download window's showing with the application's topmost windows. The first FormShow
 * calls NormalizeAllTopMosts and the next FormHide calls RestoreTopMosts, and normalized_ keeps
 * the two calls matched one to one.
 */
#include "installer/wizard/InetDLFrm.h"

#include "platform/classes/controls/Application.h"
#include "platform/classes/core/ClassBuilder.h"

const TMetaClass& TInternetDLFrm::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TInternetDLFrm>("TInternetDLFrm", &TForm::StaticClass())
                                        .Handler("FormShow", &TInternetDLFrm::FormShow)
                                        .Handler("FormHide", &TInternetDLFrm::FormHide)
                                        .Build();
    return Class;
}

TInternetDLFrm::TInternetDLFrm(TComponent* AOwner) : TForm(AOwner)
{
    InitForm();
    FileNameLabel = StoredComponent<TStaticText>(*this, "FileNameLabel");
    DLProgress = StoredComponent<TGauge>(*this, "DLProgress");
    ElasticForm1 = StoredComponent<TElasticForm>(*this, "ElasticForm1");
}

TInternetDLFrm::~TInternetDLFrm()
{
    // Runs FormHide so that a window destroyed while still shown restores the topmost windows; if
    // it was never shown, normalized_ is false and nothing happens.
    FormHide(this);
}

void TInternetDLFrm::FormShow(TObject*)
{
    // A second show without a hide changes nothing, and neither does a show with no application
    // object.
    if (normalized_ || !Application)
        return;
    Application->NormalizeAllTopMosts();
    normalized_ = true;
}

void TInternetDLFrm::FormHide(TObject*)
{
    if (!normalized_ || !Application)
        return;
    Application->RestoreTopMosts();
    normalized_ = false;
}
