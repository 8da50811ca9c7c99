// A bar of bands side by side, each holding one control behind a grip: a
// band is its Width wide (the last one runs to the right end) and its control
// fills it inside the band's etched edge.
#pragma once

#include "platform/classes/controls/CustomControl.h"
#include "platform/classes/core/Collection.h"

#include <memory>

class TCoolBand : public TCollectionItem {
public:
    explicit TCoolBand(TCollection* Collection);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TWinControl* Control() const { return control_; }
    void SetControl(TWinControl* Value);
    int32_t Width() const { return width_; }
    void SetWidth(int32_t Value);
    int32_t MinHeight() const { return minHeight_; }
    void SetMinHeight(int32_t Value);

private:
    TWinControl* control_ = nullptr;
    int32_t width_ = 100;
    int32_t minHeight_ = 25;
};

class TCoolBar;

class TCoolBands : public TCollection {
public:
    explicit TCoolBands(TCoolBar* CoolBar);

    TCoolBand* Items(int32_t Index) const { return static_cast<TCoolBand*>(TCollection::Items(Index)); }
    TCoolBand* Add() { return static_cast<TCoolBand*>(TCollection::Add()); }

protected:
    void Update(TCollectionItem* Item) override;

private:
    TCoolBar* coolBar_;
};

class TCoolBar : public TCustomControl {
public:
    static constexpr int32_t kGripWidth = 10;
    static constexpr int32_t kBandEdge = 2;

    explicit TCoolBar(TComponent* AOwner);
    ~TCoolBar() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TCoolBands* Bands() const { return bands_.get(); }
    void SetBands(TCoolBands* Value) { bands_->Assign(Value); }

    // The band's rectangle in client coordinates.
    RECT BandRect(int32_t Index) const;
    // Puts every band's control into its band.
    void ArrangeBands();

protected:
    void Paint() override;
    void Resize() override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    std::unique_ptr<TCoolBands> bands_;
};
