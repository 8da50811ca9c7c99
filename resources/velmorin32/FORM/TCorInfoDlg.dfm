object CorInfoDlg: TCorInfoDlg
  Left = 245
  Top = 160
  BorderStyle = bsDialog
  Caption = 'Correct Information'
  ClientHeight = 172
  ClientWidth = 392
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  HelpContext = 200
  ActiveControl = NewValueEB
  Position = poScreenCenter
  OnCreate = FormCreate
  object GroupBox1: TGroupBox
    Left = 8
    Top = 8
    Width = 288
    Height = 65
    Caption = 'Old Value'
    TabOrder = 6
    object OldLbl: TLabel
      Left = 8
      Top = 28
      Width = 272
      Height = 13
      AutoSize = False
      ShowAccelChar = False
    end
  end
  object GroupBox2: TGroupBox
    Left = 8
    Top = 88
    Width = 288
    Height = 65
    Caption = 'New Value'
    TabOrder = 0
    object NewValueEB: TEdit
      Left = 8
      Top = 24
      Width = 272
      Height = 21
      TabOrder = 0
      OnKeyPress = NewValueEBKeyPress
    end
  end
  object OKBtn: TButton
    Left = 304
    Top = 8
    Width = 80
    Height = 25
    Caption = 'OK'
    ModalResult = 1
    TabOrder = 1
    OnClick = OKBtnClick
  end
  object CancelBtn: TButton
    Left = 304
    Top = 40
    Width = 80
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 2
    OnClick = CancelBtnClick
  end
  object PrevTrkBtn: TButton
    Left = 304
    Top = 72
    Width = 80
    Height = 25
    Caption = '&Prior Track'
    Hint = 'Save and edit prior track name'
    ModalResult = 3
    ShowHint = True
    TabOrder = 3
    OnClick = PrevTrkBtnClick
  end
  object NxtTrkbtn: TButton
    Left = 304
    Top = 104
    Width = 80
    Height = 25
    Caption = '&Next Track'
    Hint = 'Save and edit next track name'
    ModalResult = 4
    ShowHint = True
    TabOrder = 4
    OnClick = NxtTrkbtnClick
  end
  object HelpBtn: TButton
    Left = 304
    Top = 136
    Width = 80
    Height = 25
    Caption = '&Help'
    Enabled = False
    TabOrder = 5
    Visible = False
  end
  object CapHelp1: TCapHelp
    Enabled = False
  end
end
