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
  object Back: TButton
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
  object Play: TButton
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
  object Pause: TButton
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
  object Stop: TButton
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
  object nextBtn: TButton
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
  object Eject: TButton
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
  object RecordBtn: TButton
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
  object EditTrk: TButton
    Left = 8
    Top = 76
    Width = 64
    Height = 25
    Caption = 'Trac&k'
    Enabled = False
    HelpContext = 270
    TabOrder = 7
  end
  object SaveIni: TButton
    Left = 78
    Top = 76
    Width = 64
    Height = 25
    Caption = 'Save'
    Enabled = False
    HelpContext = 270
    TabOrder = 8
  end
  object AttachPic: TButton
    Left = 148
    Top = 76
    Width = 64
    Height = 25
    Caption = 'Picture'
    Enabled = False
    HelpContext = 270
    TabOrder = 9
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
