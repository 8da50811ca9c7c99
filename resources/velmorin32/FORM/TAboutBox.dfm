object AboutBox: TAboutBox
  Left = 200
  Top = 108
  ActiveControl = OKButton
  BorderStyle = bsDialog
  Caption = 'About'
  ClientHeight = 237
  ClientWidth = 298
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Position = poScreenCenter
  OnCreate = FormCreate
  object Panel1: TPanel
    Left = 8
    Top = 8
    Width = 281
    Height = 185
    BevelInner = bvRaised
    BevelOuter = bvLowered
    ParentColor = True
    TabOrder = 0
    object ProgramIcon: TImage
      Left = 8
      Top = 8
      Width = 32
      Height = 32
    end
    object ProductName: TLabel
      Left = 56
      Top = 12
      Width = 64
      Height = 13
    end
    object Version: TLabel
      Left = 56
      Top = 32
      Width = 30
      Height = 13
    end
    object Copyright: TLabel
      Left = 8
      Top = 60
      Width = 200
      Height = 13
    end
    object Comments: TLabel
      Left = 8
      Top = 80
      Width = 200
      Height = 13
      WordWrap = True
    end
    object WWWSite: TEdit
      Left = 8
      Top = 124
      Width = 265
      Height = 13
      BorderStyle = bsNone
      Color = clBtnFace
      Font.Color = clPurple
      Font.Height = -11
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsUnderline]
      Hint = 'Click here to access Quenmark'#39's WWW site'
      ParentFont = False
      ReadOnly = True
      ShowHint = True
      TabOrder = 0
      Text = 'http://www.quenmark.example/'
      OnClick = WWWSiteClick
    end
    object Email1: TEdit
      Left = 8
      Top = 144
      Width = 265
      Height = 13
      BorderStyle = bsNone
      Color = clBtnFace
      Font.Color = clPurple
      Font.Height = -11
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsUnderline]
      Hint = 'Click here to send E-mail to this address'
      ParentFont = False
      ReadOnly = True
      ShowHint = True
      TabOrder = 1
      Text = 'support@quenmark.example'
      OnClick = Email1Click
    end
    object Email2: TEdit
      Left = 8
      Top = 162
      Width = 265
      Height = 13
      BorderStyle = bsNone
      Color = clBtnFace
      Font.Color = clPurple
      Font.Height = -11
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsUnderline]
      Hint = 'Click here to send E-mail to this address'
      ParentFont = False
      ReadOnly = True
      ShowHint = True
      TabOrder = 2
      Text = 'sales@quenmark.example'
      OnClick = Email1Click
    end
  end
  object OKButton: TButton
    Left = 111
    Top = 204
    Width = 75
    Height = 25
    Caption = 'OK'
    Cancel = True
    Default = True
    TabOrder = 1
    OnClick = OKButtonClick
  end
end
