object inxactfrm: Tinxactfrm
  Left = 262
  Top = 220
  Width = 499
  Height = 195
  BorderStyle = bsDialog
  Caption = 'Inexact matches found'
  Font.Height = -13
  Font.Name = 'Arial'
  PixelsPerInch = 120
  Position = poScreenCenter
  object StaticText1: TStaticText
    Left = 8
    Top = 8
    Width = 475
    Height = 20
    AutoSize = False
    Caption = 'No Exact matches for the CD were found. Please select one below:'
    TabOrder = 3
  end
  object MatchTLBHeader: TrhTabListHeader
    Left = 8
    Top = 32
    Width = 377
    Height = 17
    ListBox = MatchTLBox
    Sections.Strings = (
      'Genre'
      'Title'
      'CDDB ID')
    SectionWidths = (
      84
      203
      90)
  end
  object MatchTLBox: TrhTabListBox
    Left = 8
    Top = 50
    Width = 377
    Height = 106
    ItemHeight = 16
    Sorted = True
    Columns = 3
    ColWidthCalc = wcAverageChar
    ColumnWidth = (
      10
      20
      24)
    TabOrder = 0
    OnClick = MatchTLBoxClick
    OnDblClick = MatchTLBoxDblClick
  end
  object OKBtn: TBitBtn
    Left = 400
    Top = 32
    Width = 81
    Height = 27
    Caption = 'OK'
    Kind = bkOK
    TabOrder = 1
  end
  object CancelBtn: TBitBtn
    Left = 400
    Top = 68
    Width = 81
    Height = 27
    Caption = 'Cancel'
    Kind = bkCancel
    TabOrder = 2
  end
  object HelpBtn: TBitBtn
    Left = 400
    Top = 104
    Width = 81
    Height = 27
    Enabled = False
    Visible = False
    Kind = bkHelp
    TabOrder = 4
  end
  object ElasticForm1: TElasticForm
    DesignScreenWidth = 1024
    DesignScreenHeight = 768
    DesignPixelsPerInch = 120
    DesignFormWidth = 499
    DesignFormHeight = 195
    DesignFormClientWidth = 491
    DesignFormClientHeight = 167
  end
end
