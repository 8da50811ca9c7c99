object ImportFrm: TImportFrm
  Left = 250
  Top = 180
  BorderIcons = [biSystemMenu]
  Caption = 'Import CD Data'
  ClientHeight = 137
  ClientWidth = 329
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Position = poScreenCenter
  OnCreate = FormCreate
  OnResize = FormResize
  object Note1: TLabel
    Left = 8
    Top = 96
    Width = 29
    Height = 13
    Caption = 'Note: '
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentFont = False
  end
  object Note2: TLabel
    Left = 8
    Top = 109
    Width = 243
    Height = 13
    Caption = 'Importing new Data will overwrite any existing data!'
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    ParentFont = False
  end
  object ImportGBox: TRadioGroup
    Left = 8
    Top = 8
    Width = 225
    Height = 81
    Caption = 'Import CD Data from '
    ItemIndex = 1
    Items.Strings = (
      'CDPlayer.ini'
      'Internet CD Database [CDDB]')
    TabOrder = 0
  end
  object OKBtn: TButton
    Left = 244
    Top = 8
    Width = 77
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 1
  end
  object AbortBtn: TButton
    Left = 244
    Top = 40
    Width = 77
    Height = 25
    Cancel = True
    Caption = 'Abort'
    ModalResult = 3
    TabOrder = 2
  end
  object HelpBtn: TButton
    Left = 244
    Top = 72
    Width = 77
    Height = 25
    Caption = '&Help'
    TabOrder = 3
    OnClick = HelpBtnClick
  end
  object ElasticForm1: TElasticForm
    DesignScreenWidth = 800
    DesignScreenHeight = 600
  end
end
