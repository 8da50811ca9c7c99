// A form that the player makes on first need through its global is made anew
// once the form was freed (the application frees its forms at its end, and a
// program or benchmark may run another application in the same process): its
// global never keeps pointing at the freed form.
#include "tests/player/MainWindowFixture.h"

#include "player/recording/cd2wavfrm2.h"
#include "player/recording/mp3frm.h"
#include "player/recording/wav2mp3.h"

#include <functional>

namespace {

class FormGlobalsTest : public MainWindowTest {};

template <class F>
std::function<bool()> FreedFormForgotten(F*& Global)
{
    return [&Global] {
        Application->CreateForm(Global);
        delete Global;
        return Global == nullptr;
    };
}

TEST_F(FormGlobalsTest, AFreedFormTakesItsGlobalWithIt)
{
    const struct {
        const char* form;
        std::function<bool()> forgotten;
    } cases[] = {
        {"TCDDBpostFrm", FreedFormForgotten(CDDBpostFrm)}, {"TCDImageFrm", FreedFormForgotten(CDImageFrm)},
        {"Tcd2wavfrm", FreedFormForgotten(cd2wavfrm)},     {"Twav2mp3frm", FreedFormForgotten(wav2mp3frm)},
        {"Tmp3TagFrm", FreedFormForgotten(mp3TagFrm)},     {"TAgreementDlg", FreedFormForgotten(AgreementDlg)},
        {"TTapePrepDlg", FreedFormForgotten(TapePrepDlg)},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(c.forgotten()) << c.form;
}

} // namespace
