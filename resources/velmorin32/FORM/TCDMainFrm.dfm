object CDMainFrm: TCDMainFrm
  Left = 200
  Top = 120
  BorderStyle = bsSingle
  BorderIcons = [biSystemMenu, biMinimize]
  Caption = 'Velmorin'
  ClientHeight = 150
  ClientWidth = 420
  PixelsPerInch = 96
  HelpContext = 270
  OnActivate = FormActivate
  OnClose = FormClose
  OnCreate = FormCreate
  OnDeactivate = FormDeactivate
  OnHide = FormHide
  object TrkInfo: TLabel
    Left = 8
    Top = 8
    Width = 120
    Height = 24
    AutoSize = False
    Color = 0
    Font.Color = 32896
    Font.Height = -19
    Font.Name = 'Arial'
    ParentColor = False
    ParentFont = False
  end
  object CurTrkT: TLabel
    Left = 128
    Top = 8
    Width = 96
    Height = 24
    AutoSize = False
    Color = 0
    Font.Color = 32896
    Font.Height = -13
    Font.Name = 'Arial'
    ParentColor = False
    ParentFont = False
  end
  object TotalT: TLabel
    Left = 224
    Top = 8
    Width = 96
    Height = 24
    AutoSize = False
    Color = 0
    Font.Color = 32896
    Font.Height = -13
    Font.Name = 'Arial'
    ParentColor = False
    ParentFont = False
  end
  object StatusLbl: TLabel
    Left = 320
    Top = 8
    Width = 92
    Height = 24
    AutoSize = False
    Color = 0
    Font.Color = 32896
    ParentColor = False
    ParentFont = False
  end
  object TimeGauge: TGauge
    Left = 8
    Top = 32
    Width = 404
    Height = 6
    BackColor = 0
    ForeColor = 32896
    ShowText = False
  end
  object Back: TBitBtn
    Left = 8
    Top = 40
    Width = 52
    Height = 25
    Caption = '|<'
    Enabled = False
    HelpContext = 270
    Hint = 'Previous Track'
    ShowHint = True
    TabOrder = 0
  end
  object Play: TBitBtn
    Left = 66
    Top = 40
    Width = 52
    Height = 25
    Caption = 'Play'
    Enabled = False
    HelpContext = 270
    Hint = 'Play'
    ShowHint = True
    TabOrder = 1
    OnClick = PlayClick
  end
  object Pause: TBitBtn
    Left = 124
    Top = 40
    Width = 52
    Height = 25
    Caption = 'Pause'
    Enabled = False
    HelpContext = 270
    Hint = 'Pause'
    ShowHint = True
    TabOrder = 2
    OnClick = PauseClick
  end
  object Stop: TBitBtn
    Left = 182
    Top = 40
    Width = 52
    Height = 25
    Caption = 'Stop'
    Enabled = False
    HelpContext = 270
    Hint = 'Stop'
    ShowHint = True
    TabOrder = 3
  end
  object nextBtn: TBitBtn
    Left = 240
    Top = 40
    Width = 52
    Height = 25
    Caption = '>|'
    Enabled = False
    HelpContext = 270
    Hint = 'Next Track'
    ShowHint = True
    TabOrder = 4
  end
  object Eject: TBitBtn
    Left = 298
    Top = 40
    Width = 52
    Height = 25
    Caption = 'Eject'
    Enabled = False
    HelpContext = 270
    Hint = 'Eject'
    ShowHint = True
    TabOrder = 5
  end
  object RecordBtn: TBitBtn
    Left = 356
    Top = 40
    Width = 52
    Height = 25
    Caption = 'Rec'
    Enabled = False
    HelpContext = 270
    Hint = 'Record to Tape'
    ShowHint = True
    TabOrder = 6
  end
  object EditTrk: TBitBtn
    Left = 8
    Top = 76
    Width = 64
    Height = 25
    Caption = 'Trac&k'
    Enabled = False
    HelpContext = 270
    TabOrder = 7
  end
  object SaveIni: TBitBtn
    Left = 78
    Top = 76
    Width = 64
    Height = 25
    Caption = 'Save'
    Enabled = False
    HelpContext = 270
    TabOrder = 8
  end
  object AttachPic: TBitBtn
    Left = 148
    Top = 76
    Width = 64
    Height = 25
    Caption = 'Picture'
    Enabled = False
    HelpContext = 270
    TabOrder = 9
  end
  object ArtistNameEB: TEdit
    Left = 216
    Top = 76
    Width = 196
    Height = 21
    Enabled = False
    HelpContext = 270
    TabOrder = 10
  end
  object TitleNameEB: TEdit
    Left = 216
    Top = 100
    Width = 196
    Height = 21
    Enabled = False
    HelpContext = 270
    TabOrder = 11
  end
  object DriveCB: TComboBox
    Left = 352
    Top = 124
    Width = 60
    Height = 21
    Style = csDropDownList
    Enabled = False
    TabOrder = 12
  end
  object MediaPlayer1: TQuenmarkMediaPlayer
    Left = 8
    Top = 112
    Width = 240
    Height = 30
    AutoRewind = False
    Visible = False
    OnNotify = MediaPlayer1Notify
  end
  object UpDateTmr: TTimer
    Enabled = False
    OnTimer = UpDateTmrTimer
  end
end
