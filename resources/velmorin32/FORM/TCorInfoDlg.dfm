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
  Position = poScreenCenter
  object OldLbl: TLabel
    Left = 16
    Top = 24
    Width = 280
    Height = 13
    AutoSize = False
    HelpContext = 200
  end
  object OKBtn: TButton
    Left = 304
    Top = 8
    Width = 80
    Height = 25
    Caption = 'OK'
    Default = True
    HelpContext = 200
    ModalResult = 1
  end
  object CancelBtn: TButton
    Left = 304
    Top = 40
    Width = 80
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    HelpContext = 200
    ModalResult = 2
  end
  object PrevTrkBtn: TButton
    Left = 304
    Top = 72
    Width = 80
    Height = 25
    Caption = '&Prior Track'
    HelpContext = 200
    Hint = 'Save and edit prior track name'
    ModalResult = 3
    ShowHint = True
  end
  object NxtTrkbtn: TButton
    Left = 304
    Top = 104
    Width = 80
    Height = 25
    Caption = '&Next Track'
    HelpContext = 200
    Hint = 'Save and edit next track name'
    ModalResult = 4
    ShowHint = True
  end
  object HelpBtn: TButton
    Left = 304
    Top = 136
    Width = 80
    Height = 25
    Caption = '&Help'
    Enabled = False
    HelpContext = 200
    Visible = False
  end
end
