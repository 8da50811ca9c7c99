// TElasticForm: placed on a dialog, it makes the form independent of the
// screen's resolution and freely resizable. At the first show it converts the
// layout designed for DesignScreenWidth x DesignScreenHeight to the current
// screen; on every size change it moves and sizes each named control and
// scales the fonts in proportion to the client area. It enforces tracking
// limits, can keep the form's proportions and can remember the placement and
// the controls' visibility in a state file. It works by replacing the form's
// window procedure.
#pragma once

#include "controls/ElasticState.h"
#include "controls/WindowHook.h"
#include "platform/classes/controls/ExtCtrls.h"
#include "platform/classes/controls/Form.h"
#include "platform/classes/controls/StdCtrls.h"

#include <memory>
#include <vector>

// A managed control's reference geometry and its current ratios.
struct TFrame {
    int32_t Left = 0;
    int32_t Width = 0;
    int32_t Top = 0;
    int32_t Height = 0;
    double HorizontalRatio = 1.0;
    double VerticalRatio = 1.0;
    double FontRatio = 1.0;
    int32_t FontSize = 0;
    // A tabbed notebook's tab font.
    int32_t TabFontSize = 0;
};

// A font size from a real: an exact half rounds down.
int32_t RoundFontSize(double Size);
// A window limit: 0 none, positive pixels, negative that many percent of
// the screen's size, rounded.
int32_t ResolveLimit(int32_t Value, int32_t ScreenSize);
// The size after a drag from Start to Now that keeps Start's proportions:
// the dimension that changed more stays, the other follows.
SIZE KeepProportions(SIZE Start, SIZE Now);
// Paints Graphic over Area: stretched, or tiled from the top-left corner
// with each tile overlapping the previous one by a pixel.
void PaintBackground(TCanvas* Canvas, TGraphic* Graphic, RECT Area, bool Stretch);

class TElasticForm : public TComponent {
public:
    // EComponentError unless the owner is a form without another one.
    explicit TElasticForm(TComponent* AOwner);
    ~TElasticForm() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    void DisableScaling() { suspended_ = true; }
    void EnableScaling() { suspended_ = false; }
    // Takes the control's current bounds (or, for the form, its font) as
    // its new reference.
    void UpdateControl(TControl* Control);
    // The form's current size and layout become the reference.
    void UpdateDesignSize();

    bool ElasticHorizontal() const { return elasticHorizontal_; }
    void SetElasticHorizontal(bool Value) { elasticHorizontal_ = Value; }
    bool ElasticVertical() const { return elasticVertical_; }
    void SetElasticVertical(bool Value) { elasticVertical_ = Value; }
    bool ElasticFont() const { return elasticFont_; }
    void SetElasticFont(bool Value) { elasticFont_ = Value; }
    int32_t DesignScreenWidth() const { return design_.ScreenWidth; }
    void SetDesignScreenWidth(int32_t Value) { design_.ScreenWidth = Value; }
    int32_t DesignScreenHeight() const { return design_.ScreenHeight; }
    void SetDesignScreenHeight(int32_t Value) { design_.ScreenHeight = Value; }
    int32_t DesignPixelsPerInch() const { return design_.PixelsPerInch; }
    void SetDesignPixelsPerInch(int32_t Value) { design_.PixelsPerInch = Value; }
    int32_t DesignFormWidth() const { return design_.FormWidth; }
    void SetDesignFormWidth(int32_t Value) { design_.FormWidth = Value; }
    int32_t DesignFormHeight() const { return design_.FormHeight; }
    void SetDesignFormHeight(int32_t Value) { design_.FormHeight = Value; }
    int32_t DesignFormClientWidth() const { return design_.ClientWidth; }
    void SetDesignFormClientWidth(int32_t Value) { design_.ClientWidth = Value; }
    int32_t DesignFormClientHeight() const { return design_.ClientHeight; }
    void SetDesignFormClientHeight(int32_t Value) { design_.ClientHeight = Value; }
    int32_t DesignFormLeft() const { return design_.FormLeft; }
    void SetDesignFormLeft(int32_t Value) { design_.FormLeft = Value; }
    int32_t DesignFormTop() const { return design_.FormTop; }
    void SetDesignFormTop(int32_t Value) { design_.FormTop = Value; }
    int32_t MaximizedPosX() const { return maximizedPosX_; }
    void SetMaximizedPosX(int32_t Value) { maximizedPosX_ = Value; }
    int32_t MaximizedPosY() const { return maximizedPosY_; }
    void SetMaximizedPosY(int32_t Value) { maximizedPosY_ = Value; }
    int32_t MinimumTrackWidth() const { return minimumTrackWidth_; }
    void SetMinimumTrackWidth(int32_t Value) { minimumTrackWidth_ = Value; }
    int32_t MinimumTrackHeight() const { return minimumTrackHeight_; }
    void SetMinimumTrackHeight(int32_t Value) { minimumTrackHeight_ = Value; }
    int32_t MaximumTrackWidth() const { return maximumTrackWidth_; }
    void SetMaximumTrackWidth(int32_t Value) { maximumTrackWidth_ = Value; }
    int32_t MaximumTrackHeight() const { return maximumTrackHeight_; }
    void SetMaximumTrackHeight(int32_t Value) { maximumTrackHeight_ = Value; }
    bool MaintainProportions() const { return maintainProportions_; }
    void SetMaintainProportions(bool Value) { maintainProportions_ = Value; }
    bool DBGridSelfResize() const { return dbGridSelfResize_; }
    void SetDBGridSelfResize(bool Value) { dbGridSelfResize_ = Value; }
    const std::string& ElFrmIniFile() const { return elFrmIniFile_; }
    void SetElFrmIniFile(const std::string& Value) { elFrmIniFile_ = Value; }
    // The scaled form font; writing it also sets the form's font.
    TFont* Font() const { return font_.get(); }
    void SetFont(TFont* Value);
    // Painted as the form's background; the image control itself is hidden.
    TImage* BkGrndImage() const { return bkGrndImage_; }
    void SetBkGrndImage(TImage* Value);

    // The controls managed, in collection order, and each one's frame.
    const std::vector<TControl*>& ManagedControls() const { return controls_; }
    const TFrame& Frame(std::size_t Index) const { return frames_.at(Index); }
    // Where the form is put at its first show.
    RECT Placement() const { return placement_; }
    // A normal window's placement as fractions of the screen, taken as if
    // the state file had given it: the form goes there at its first show.
    void SetStoredPlacement(double Left, double Top, double Width, double Height);

protected:
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    struct TDesign {
        int32_t ScreenWidth = 1024;
        int32_t ScreenHeight = 768;
        int32_t PixelsPerInch = 120;
        int32_t FormWidth = 0;
        int32_t FormHeight = 0;
        int32_t ClientWidth = 0;
        int32_t ClientHeight = 0;
        int32_t FormLeft = 0;
        int32_t FormTop = 0;
    };

    TCustomForm* Form() const { return form_; }
    LRESULT FormMessage(UINT Msg, WPARAM WParam, LPARAM LParam);
    void HandleSize(WPARAM Kind);
    void HandleShow();
    void HandleExitSizeMove();
    void FillMinMaxInfo(LPARAM Param);
    void CompleteScalingWhenMaximized();
    bool EraseBackground(HDC Dc);
    void ApplyStoredPlacement();
    void PlaceBeforeShow();
    void Initialise();
    void CollectControls(TWinControl* Parent);
    void ComputePlacement();
    void FirstScaling();
    // Moves and sizes the managed controls for the current client size.
    void Rescale();
    void ScaleControl(TControl* Control, TFrame& Frame, double FontFactor, double XR, double YR);
    void RefitLabel(TControl* Control);
    // A label narrower or lower than its text grows to it.
    static void GrowToText(TLabel& Label);
    // Hides the controls, rescales, repaints the form and shows them again.
    void RescaleHidden();
    // Hides the managed controls, keeping each one's visibility to show
    // them again as they were.
    void HideControls();
    void ShowControls();
    // The form's active control gets back a focus the form took while its
    // controls were hidden; a form without one takes the first control in
    // tab order, as its show would have.
    void RefocusActiveControl();
    void SetToPlacement();
    // The placement moved to the stored position.
    void MoveToStored();
    void FollowFont();
    void ReadStateFile();
    void WriteStateFile();
    double ScreenX() const;
    double ScreenY() const;

    TCustomForm* form_;
    TWindowHook hook_;
    std::unique_ptr<TFont> font_;
    TImage* bkGrndImage_ = nullptr;
    TDesign design_;
    bool elasticHorizontal_ = true;
    bool elasticVertical_ = true;
    bool elasticFont_ = true;
    bool maintainProportions_ = false;
    bool dbGridSelfResize_ = false;
    int32_t maximizedPosX_ = 0;
    int32_t maximizedPosY_ = 0;
    int32_t minimumTrackWidth_ = 0;
    int32_t minimumTrackHeight_ = 0;
    int32_t maximumTrackWidth_ = 0;
    int32_t maximumTrackHeight_ = 0;
    std::string elFrmIniFile_;

    int32_t screenWidth_ = 0;
    int32_t screenHeight_ = 0;
    std::vector<TControl*> controls_;
    std::vector<TFrame> frames_;
    std::vector<bool> savedVisible_;
    RECT placement_{};
    int32_t scaledFontSize_ = 0;
    int32_t referenceClientWidth_ = 0;
    int32_t referenceClientHeight_ = 0;
    int32_t referenceFontSize_ = 0;
    SIZE dragStart_{};
    std::optional<TElasticState> stored_;
    int32_t positionChanges_ = 0;
    bool initialised_ = false;
    bool firstScalingPending_ = true;
    bool visibilityRestorePending_ = true;
    bool firstShowPending_ = true;
    bool placementSettled_ = false;
    bool dragging_ = false;
    bool sizeChanged_ = false;
    bool suspended_ = false;
    bool maximized_ = false; // per form: two elastic forms never share it
    bool settingPlacement_ = false;
    bool sawNormalBeforeScaling_ = false;
    bool storedPlacementPending_ = false;
    bool controlsHidden_ = false;
    bool placingOnly_ = false;
    // The form's own OnShow, run after the placement of the first show.
    TNotifyEvent formOnShow_;
    bool showWrapped_ = false;
};
