object CustomSizeDlg: TCustomSizeDlg
  Left = 240
  Top = 150
  BorderStyle = bsDialog
  Caption = 'Enter custom properties'
  ClientHeight = 128
  ClientWidth = 312
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  HelpContext = 190
  ActiveControl = Side1Min
  Position = poScreenCenter
  object Side1GB: TGroupBox
    Left = 8
    Top = 8
    Width = 208
    Height = 53
    Caption = ' Side One - Enter size in minutes '
    TabOrder = 0
    object Side1Mins: TLabel
      Left = 96
      Top = 24
      Width = 23
      Height = 13
      Caption = 'mins'
    end
    object Side1Min: TEdit
      Left = 8
      Top = 20
      Width = 81
      Height = 21
      HelpContext = 190
      TabOrder = 0
      Text = '0.0'
    end
  end
  object Side2GB: TGroupBox
    Left = 8
    Top = 67
    Width = 208
    Height = 53
    Caption = ' Side Two - Enter size in minutes '
    TabOrder = 1
    object Side2Mins: TLabel
      Left = 96
      Top = 24
      Width = 23
      Height = 13
      Caption = 'mins'
    end
    object Side2Min: TEdit
      Left = 8
      Top = 20
      Width = 81
      Height = 21
      HelpContext = 190
      TabOrder = 0
      Text = '0.0'
    end
  end
  object OKBtn: TButton
    Left = 224
    Top = 8
    Width = 80
    Height = 25
    Caption = 'OK'
    Default = True
    HelpContext = 190
    TabOrder = 2
    OnClick = OKBtnClick
  end
  object CancelBtn: TButton
    Left = 224
    Top = 40
    Width = 80
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    HelpContext = 190
    ModalResult = 2
    TabOrder = 3
  end
  object HelpBtn: TButton
    Left = 224
    Top = 72
    Width = 80
    Height = 25
    Caption = '&Help'
    HelpContext = 190
    TabOrder = 4
    OnClick = HelpBtnClick
  end
end
