object CopyFileForm: TCopyFileForm
  Left = 200
  Top = 400
  BorderStyle = bsDialog
  Caption = 'Copying installation files'
  ClientHeight = 119
  ClientWidth = 468
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  object UnZipImage: TImage
    Left = 8
    Top = 8
    Width = 48
    Height = 48
  end
  object TransferBitmap: TImage
    Left = 8
    Top = 60
    Width = 48
    Height = 48
    Visible = False
  end
  object lblCopyFileHeader: TTranslateLabel
    Left = 64
    Top = 8
    Width = 80
    Height = 16
    AutoSize = False
    Caption = 'Processing'
    WordWrap = True
    GLID = 14
  end
  object lblCopyingFile: TLabel
    Left = 148
    Top = 8
    Width = 312
    Height = 16
    AutoSize = False
    Caption = '---'
  end
  object Label1: TTranslateLabel
    Left = 64
    Top = 30
    Width = 300
    Height = 16
    AutoSize = False
    Caption = 'File progress'
    WordWrap = True
    GLID = 15
  end
  object ProgressBar1: TProgressBar
    Left = 64
    Top = 46
    Width = 300
    Height = 16
  end
  object Label2: TTranslateLabel
    Left = 64
    Top = 68
    Width = 300
    Height = 16
    AutoSize = False
    Caption = 'Total progress'
    WordWrap = True
    GLID = 16
  end
  object ProgressBar2: TProgressBar
    Left = 64
    Top = 84
    Width = 300
    Height = 16
  end
  object CancelBtn: TTranslateBitBtn
    Left = 376
    Top = 80
    Width = 84
    Height = 25
    Caption = 'Cancel'
    Cancel = True
    TabOrder = 0
    OnClick = CancelBtnClick
    GLID = 6
  end
end
