object WelcomeForm: TWelcomeForm
  Left = 200
  Top = 120
  BorderStyle = bsDialog
  Caption = 'Welcome'
  ClientHeight = 360
  ClientWidth = 472
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Position = poScreenCenter
  object ThemeBitmap: TImage
    Left = 8
    Top = 8
    Width = 137
    Height = 297
    Stretch = True
  end
  object Divider: TBevel
    Left = 8
    Top = 314
    Width = 456
    Height = 2
    Shape = bsTopLine
  end
  object Label1: TTranslateLabel
    Left = 156
    Top = 16
    Width = 300
    Height = 42
    AutoSize = False
    Caption = 'Welcome to the setup program. It will install the program on this computer.'
    WordWrap = True
    GLID = 10
  end
  object Label2: TTranslateLabel
    Left = 156
    Top = 72
    Width = 300
    Height = 42
    AutoSize = False
    Caption = 'Please close every other program before you go on, so that setup can replace the files they use.'
    WordWrap = True
    GLID = 11
  end
  object Label3: TTranslateLabel
    Left = 156
    Top = 128
    Width = 300
    Height = 42
    AutoSize = False
    Caption = 'Click Next to go on, or Cancel to leave setup without installing anything.'
    WordWrap = True
    GLID = 12
  end
  object BackBtn: TTranslateBitBtn
    Left = 184
    Top = 326
    Width = 88
    Height = 25
    Caption = '< Previous'
    TabOrder = 10
    OnClick = BackBtnClick
    GLID = 4
  end
  object ProceedBtn: TTranslateBitBtn
    Left = 276
    Top = 326
    Width = 88
    Height = 25
    Caption = 'Next >'
    TabOrder = 11
    OnClick = ProceedBtnClick
    Default = True
    GLID = 5
  end
  object CancelBtn: TTranslateBitBtn
    Left = 376
    Top = 326
    Width = 88
    Height = 25
    Caption = 'Cancel'
    TabOrder = 12
    OnClick = CancelBtnClick
    Cancel = True
    GLID = 6
  end
end
