object InternetDLFrm: TInternetDLFrm
  Left = 282
  Top = 344
  BorderIcons = []
  BorderStyle = bsDialog
  Caption = 'Internet Download '
  ClientHeight = 80
  ClientWidth = 459
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  FormStyle = fsStayOnTop
  Position = poScreenCenter
  OnHide = FormHide
  OnShow = FormShow
  object FileNameLabel: TStaticText
    Left = 8
    Top = 8
    Width = 443
    Height = 17
    Alignment = taCenter
    AutoSize = False
    Caption = 'Internet Dowload of %s is in Progress...'
    TabOrder = 0
  end
  object DLProgress: TGauge
    Left = 8
    Top = 30
    Width = 443
    Height = 20
    ForeColor = 8388608
    Progress = 0
  end
  object PleaseWaitText: TStaticText
    Left = 8
    Top = 56
    Width = 443
    Height = 17
    Alignment = taCenter
    AutoSize = False
    Caption = 'Please wait'
    TabOrder = 1
  end
  object ElasticForm1: TElasticForm
    DesignScreenWidth = 1024
    DesignScreenHeight = 768
    DesignPixelsPerInch = 96
  end
end
