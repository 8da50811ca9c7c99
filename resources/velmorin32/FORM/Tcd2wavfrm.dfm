object cd2wavfrm: Tcd2wavfrm
  Left = 160
  Top = 120
  BorderIcons = [biSystemMenu, biMinimize]
  Caption = 'Velmorin - Extracting From CD to .WAV'
  ClientHeight = 240
  ClientWidth = 420
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  OnCreate = FormCreate
  OnShow = FormShow
  OnActivate = FormActivate
  OnResize = FormResize
  OnDestroy = FormDestroy
  OnCloseQuery = FormCloseQuery
  OnClose = FormClose
  object SplitterWnd1: TSplitterWnd
    Left = 0
    Top = 0
    Width = 420
    Height = 240
    Align = alClient
    Orientation = swHorizontal
    ProportionalResize = True
    TabOrder = 0
    OnPaneResize = SplitterWnd1Resize
    object BtnPane: TPane
      Left = 0
      Top = 0
      Width = 420
      Height = 72
      SplitterWnd = SplitterWnd1
      PaneSize = 73
      TabOrder = 0
      object BtnPanel: TPanel
        Left = 0
        Top = 0
        Width = 420
        Height = 72
        Align = alClient
        BevelOuter = bvNone
        TabOrder = 0
        object CD2WAVGauge: TGauge
          Left = 8
          Top = 8
          Width = 404
          Height = 16
          Progress = 0
        end
        object insideBtnPanel: TPanel
          Left = 8
          Top = 32
          Width = 404
          Height = 32
          BevelOuter = bvNone
          TabOrder = 0
          object KillTrkBtn: TBitBtn
            Left = 0
            Top = 4
            Width = 90
            Height = 25
            Caption = 'Abort &Track'
            TabOrder = 0
            OnClick = KillTrkBtnClick
          end
          object KillAllBtn: TBitBtn
            Left = 96
            Top = 4
            Width = 90
            Height = 25
            Caption = 'Abort &All'
            TabOrder = 1
            OnClick = KillAllBtnClick
          end
          object AutoDoc: TCheckBox
            Left = 196
            Top = 8
            Width = 140
            Height = 17
            Caption = 'This Window is docked.'
            Checked = True
            State = cbChecked
            TabOrder = 2
          end
          object DetailsBtn: TSpeedButton
            Left = 344
            Top = 4
            Width = 60
            Height = 25
            AllowAllUp = True
            GroupIndex = 1
            Down = True
            Caption = 'Details'
            OnClick = DetailsBtnClick
          end
        end
      end
    end
    object MemoPane: TPane
      Left = 0
      Top = 75
      Width = 420
      Height = 165
      SplitterWnd = SplitterWnd1
      PaneSize = 167
      MinPaneSize = 27
      TabOrder = 1
      object StatusMemo: TMemo
        Left = 0
        Top = 0
        Width = 420
        Height = 165
        Align = alClient
        ReadOnly = True
        ScrollBars = ssBoth
        WordWrap = False
        TabOrder = 0
      end
    end
  end
  object ToConvertLBox: TrhTabListBox
    Left = 8
    Top = 80
    Width = 200
    Height = 60
    Columns = 3
    Visible = False
    TabOrder = 2
  end
  object ElasticForm1: TElasticForm
    DesignScreenWidth = 800
    DesignScreenHeight = 600
    DesignPixelsPerInch = 96
  end
  object RunApp1: TRunApp
    SameSizeAsParent = True
  end
  object Timer1: TTimer
    Enabled = False
    OnTimer = Timer1Timer
  end
end
