object RecordDlg: TRecordDlg
  Left = 180
  Top = 100
  BorderStyle = bsDialog
  Caption = 'Recording Options'
  ClientHeight = 398
  ClientWidth = 560
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  HelpContext = 190
  Position = poScreenCenter
  OnActivate = FormActivate
  OnCreate = FormCreate
  OnDeactivate = FormDeactivate
  OnHide = FormHide
  object OKBtn: TButton
    Left = 472
    Top = 8
    Width = 80
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 0
    OnClick = OKBtnClick
  end
  object CancelBtn: TButton
    Left = 472
    Top = 40
    Width = 80
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 1
  end
  object HelpBtn: TButton
    Left = 472
    Top = 72
    Width = 80
    Height = 25
    Caption = '&Help'
    HelpContext = 190
    TabOrder = 2
  end
  object Bevel1: TBevel
    Left = 8
    Top = 248
    Width = 544
    Height = 2
    Shape = bsTopLine
  end
  object Side1GB: TGroupBox
    Left = 8
    Top = 8
    Width = 148
    Height = 232
    Caption = 'Side One'
    TabOrder = 3
    object Side1LB: TrhTabListBox
      Left = 8
      Top = 33
      Width = 132
      Height = 171
      MultiSelect = True
      Columns = 2
      ColWidthCalc = wcAverageChar
      PopupMenu = LstBoxPopMenu
      TabOrder = 0
      OnClick = Side1LBClick
      OnDragDrop = Side1LBDragDrop
      OnDragOver = Side1LBDragOver
      OnMouseDown = LftOvrLBMouseDown
      OnMouseMove = Side2LBMouseMove
      ColumnWidth = (
        3
        10)
      ColumnVisible = (
        True
        True)
    end
    object rhTabListHeader1: TrhTabListHeader
      Left = 8
      Top = 16
      Width = 132
      Height = 17
      ListBox = Side1LB
      Sections.Strings = (
        'Trk'
        'Length')
      SectionWidths = (
        45
        57)
    end
    object Side1Time: TLabel
      Left = 8
      Top = 210
      Width = 132
      Height = 13
      AutoSize = False
    end
  end
  object Side2GB: TGroupBox
    Left = 160
    Top = 8
    Width = 148
    Height = 232
    Caption = 'Side Two'
    TabOrder = 4
    object Side2LB: TrhTabListBox
      Left = 8
      Top = 33
      Width = 132
      Height = 171
      MultiSelect = True
      Columns = 2
      ColWidthCalc = wcAverageChar
      PopupMenu = LstBoxPopMenu
      TabOrder = 0
      OnClick = Side2LBClick
      OnDragDrop = Side1LBDragDrop
      OnDragOver = Side1LBDragOver
      OnMouseDown = LftOvrLBMouseDown
      OnMouseMove = Side2LBMouseMove
      ColumnWidth = (
        3
        10)
      ColumnVisible = (
        True
        True)
    end
    object rhTabListHeader2: TrhTabListHeader
      Left = 8
      Top = 16
      Width = 132
      Height = 17
      ListBox = Side2LB
      Sections.Strings = (
        'Trk'
        'Length')
      SectionWidths = (
        45
        57)
    end
    object Side2Time: TLabel
      Left = 8
      Top = 210
      Width = 132
      Height = 13
      AutoSize = False
    end
  end
  object LftOvrGB: TGroupBox
    Left = 312
    Top = 8
    Width = 148
    Height = 232
    Caption = 'Missed Tracks'
    TabOrder = 5
    object LftOvrLB: TrhTabListBox
      Left = 8
      Top = 33
      Width = 132
      Height = 171
      MultiSelect = True
      Columns = 2
      ColWidthCalc = wcAverageChar
      PopupMenu = LstBoxPopMenu
      TabOrder = 0
      OnClick = LftOvrLBClick
      OnDragDrop = Side1LBDragDrop
      OnDragOver = Side1LBDragOver
      OnMouseDown = LftOvrLBMouseDown
      OnMouseMove = Side2LBMouseMove
      ColumnWidth = (
        3
        10)
      ColumnVisible = (
        True
        True)
    end
    object rhTabListHeader3: TrhTabListHeader
      Left = 8
      Top = 16
      Width = 132
      Height = 17
      ListBox = LftOvrLB
      Sections.Strings = (
        'Trk'
        'Length')
      SectionWidths = (
        45
        57)
    end
    object MissedTotal: TLabel
      Left = 8
      Top = 210
      Width = 132
      Height = 13
      AutoSize = False
    end
  end
  object Bevel2: TBevel
    Left = 464
    Top = 104
    Width = 2
    Height = 136
    Shape = bsLeftLine
  end
  object AddS2: TSpeedButton
    Left = 472
    Top = 104
    Width = 80
    Height = 24
    Hint = 'Add to Side Two'
    ShowHint = True
    OnClick = AddS2Click
    Glyph.Data = {
      424DF60000000000000076000000280000001000000010000000010004000000
      000080000000130B0000130B0000000000000000000000000000000080000080
      000000808000800000008000800080800000C0C0C000808080000000FF0000FF
      000000FFFF00FF000000FF00FF00FFFF0000FFFFFF0077777777777777777777
      7777777777777777777777777777777777777077777777777777007777777777
      7770007777777777770000777777777770000077777777777000007777777777
      7700007777777777777000777777777777770077777777777777707777777777
      77777777777777777777777777777777777777777777}
  end
  object AddS1: TSpeedButton
    Left = 472
    Top = 130
    Width = 80
    Height = 24
    Hint = 'Add to Side One'
    ShowHint = True
    OnClick = AddS1Click
    Glyph.Data = {
      424DF60000000000000076000000280000001000000010000000010004000000
      000080000000130B0000130B0000000000000000000000000000000080000080
      000000808000800000008000800080800000C0C0C000808080000000FF0000FF
      000000FFFF00FF000000FF00FF00FFFF0000FFFFFF0077777777777777777777
      7777777777777777777777777777777777077777077777777007777007777777
      0007770007777770000770000777770000070000077777000007000007777770
      0007700007777777000777000777777770077770077777777707777707777777
      77777777777777777777777777777777777777777777}
  end
  object RemS1: TSpeedButton
    Left = 472
    Top = 156
    Width = 80
    Height = 24
    Hint = 'Remove from Side One'
    ShowHint = True
    OnClick = RemS1Click
    Glyph.Data = {
      424DF60000000000000076000000280000001000000010000000010004000000
      000080000000130B0000130B0000000000000000000000000000000080000080
      000000808000800000008000800080800000C0C0C000808080000000FF0000FF
      000000FFFF00FF000000FF00FF00FFFF0000FFFFFF0077777777777777777777
      7777777777777777777777777777777077777077777777700777700777777770
      0077700077777770000770000777777000007000007777700000700000777770
      0007700007777770007770007777777007777007777777707777707777777777
      77777777777777777777777777777777777777777777}
  end
  object RemS2: TSpeedButton
    Left = 472
    Top = 182
    Width = 80
    Height = 24
    Hint = 'Remove from Side Two'
    ShowHint = True
    OnClick = RemS2Click
    Glyph.Data = {
      424DF60000000000000076000000280000001000000010000000010004000000
      000080000000130B0000130B0000000000000000000000000000000080000080
      000000808000800000008000800080800000C0C0C000808080000000FF0000FF
      000000FFFF00FF000000FF00FF00FFFF0000FFFFFF0077777777777777777777
      7777777777777777777777777777777777077777777777777700777777777777
      7700077777777777770000777777777777000007777777777700000777777777
      7700007777777777770007777777777777007777777777777707777777777777
      77777777777777777777777777777777777777777777}
  end
  object SortTrks: TSpeedButton
    Left = 472
    Top = 208
    Width = 80
    Height = 24
    Caption = 'Sort'
    Hint = 'Sort tracks'
    ShowHint = True
    OnClick = SortTrksClick
  end
  object TapeSizeRBG: TRadioGroup
    Left = 8
    Top = 256
    Width = 432
    Height = 105
    Caption = 'Tape Size'
    Columns = 3
    ItemIndex = 2
    Items.Strings = (
      '30 minutes'
      '45 minutes'
      '60 minutes'
      '74 minutes'
      '90 minutes'
      '94 minutes'
      '100 minutes'
      '110 minutes'
      '120 minutes'
      'Custom...'
      'CD -> .WAV'
      'CD -> .MP3')
    TabOrder = 6
    OnClick = TapeSizeRBGClick
  end
  object WhichSideRBG: TRadioGroup
    Left = 448
    Top = 256
    Width = 104
    Height = 105
    Caption = 'Which side?'
    ItemIndex = 2
    Items.Strings = (
      'Side One'
      'Side Two'
      'Both Sides')
    TabOrder = 7
  end
  object ElasticForm1: TElasticForm
    DesignScreenWidth = 800
    DesignScreenHeight = 600
    DesignPixelsPerInch = 96
  end
  object ShowRecInstCB: TCheckBox
    Left = 8
    Top = 370
    Width = 249
    Height = 17
    Caption = 'Show Recording Instructions'
    State = cbChecked
    TabOrder = 8
    OnClick = ShowRecInstCBClick
  end
  object DelWavChkBox: TCheckBox
    Left = 264
    Top = 370
    Width = 288
    Height = 17
    Caption = 'Delete temp. WAV files after MP3 Encode'
    State = cbChecked
    TabOrder = 9
    Visible = False
  end
  object DigPanel: TPanel
    Left = 8
    Top = 8
    Width = 452
    Height = 232
    BevelOuter = bvNone
    TabOrder = 10
    Visible = False
    object nmNoConvertGB: TGroupBox
      Left = 0
      Top = 0
      Width = 144
      Height = 112
      Caption = 'Available Tracks'
      TabOrder = 0
      object nmnoConvertLB: TrhTabListBox
        Left = 8
        Top = 33
        Width = 128
        Height = 71
        MultiSelect = True
        Columns = 2
        ColWidthCalc = wcAverageChar
        PopupMenu = LstBoxPopMenu
        TabOrder = 0
        OnClick = nmnoConvertLBClick
        OnDragDrop = Side1LBDragDrop
        OnDragOver = Side1LBDragOver
        OnMouseDown = LftOvrLBMouseDown
        OnMouseMove = Side2LBMouseMove
        ColumnWidth = (
          3
          5)
        ColumnVisible = (
          True
          True)
      end
      object rhTabListHeader5: TrhTabListHeader
        Left = 8
        Top = 16
        Width = 128
        Height = 17
        ListBox = nmnoConvertLB
        Sections.Strings = (
          'Trk'
          'Length')
        SectionWidths = (
          45
          57)
      end
    end
    object nmPanel: TPanel
      Left = 148
      Top = 8
      Width = 32
      Height = 104
      BevelOuter = bvNone
      TabOrder = 1
      object nmAddTrk: TSpeedButton
        Left = 4
        Top = 4
        Width = 24
        Height = 22
        Enabled = False
        OnClick = nmAddTrkClick
        Glyph.Data = {
          424DF60000000000000076000000280000001000000010000000010004000000
          000080000000130B0000130B0000000000000000000000000000000080000080
          000000808000800000008000800080800000C0C0C000808080000000FF0000FF
          000000FFFF00FF000000FF00FF00FFFF0000FFFFFF0077777777777777777777
          7777777777777777777777777777777777077777777777777700777777777777
          7700077777777777770000777777777777000007777777777700000777777777
          7700007777777777770007777777777777007777777777777707777777777777
          77777777777777777777777777777777777777777777}
      end
      object nmAddAllTrks: TSpeedButton
        Left = 4
        Top = 28
        Width = 24
        Height = 22
        Enabled = False
        OnClick = nmAddAllTrksClick
        Glyph.Data = {
          424DF60000000000000076000000280000001000000010000000010004000000
          000080000000130B0000130B0000000000000000000000000000000080000080
          000000808000800000008000800080800000C0C0C000808080000000FF0000FF
          000000FFFF00FF000000FF00FF00FFFF0000FFFFFF0077777777777777777777
          7777777777777777777777777777777077777077777777700777700777777770
          0077700077777770000770000777777000007000007777700000700000777770
          0007700007777770007770007777777007777007777777707777707777777777
          77777777777777777777777777777777777777777777}
      end
      object nmDelTrk: TSpeedButton
        Left = 4
        Top = 52
        Width = 24
        Height = 22
        Enabled = False
        OnClick = nmDelTrkClick
        Glyph.Data = {
          424DF60000000000000076000000280000001000000010000000010004000000
          000080000000130B0000130B0000000000000000000000000000000080000080
          000000808000800000008000800080800000C0C0C000808080000000FF0000FF
          000000FFFF00FF000000FF00FF00FFFF0000FFFFFF0077777777777777777777
          7777777777777777777777777777777777777077777777777777007777777777
          7770007777777777770000777777777770000077777777777000007777777777
          7700007777777777777000777777777777770077777777777777707777777777
          77777777777777777777777777777777777777777777}
      end
      object nmDelAllTrks: TSpeedButton
        Left = 4
        Top = 76
        Width = 24
        Height = 22
        Enabled = False
        OnClick = nmDelAllTrksClick
        Glyph.Data = {
          424DF60000000000000076000000280000001000000010000000010004000000
          000080000000130B0000130B0000000000000000000000000000000080000080
          000000808000800000008000800080800000C0C0C000808080000000FF0000FF
          000000FFFF00FF000000FF00FF00FFFF0000FFFFFF0077777777777777777777
          7777777777777777777777777777777777077777077777777007777007777777
          0007770007777770000770000777770000070000077777000007000007777770
          0007700007777777000777000777777770077770077777777707777707777777
          77777777777777777777777777777777777777777777}
      end
    end
    object nmConvertGB: TGroupBox
      Left = 184
      Top = 0
      Width = 144
      Height = 112
      Caption = 'Tracks to Process'
      TabOrder = 2
      object nmConvertLB: TrhTabListBox
        Left = 8
        Top = 33
        Width = 128
        Height = 71
        MultiSelect = True
        Columns = 2
        ColWidthCalc = wcAverageChar
        PopupMenu = LstBoxPopMenu
        TabOrder = 0
        OnClick = nmConvertLBClick
        OnDragDrop = Side1LBDragDrop
        OnDragOver = Side1LBDragOver
        OnMouseDown = LftOvrLBMouseDown
        OnMouseMove = Side2LBMouseMove
        ColumnWidth = (
          3
          5)
        ColumnVisible = (
          True
          True)
      end
      object rhTabListHeader4: TrhTabListHeader
        Left = 8
        Top = 16
        Width = 128
        Height = 17
        ListBox = nmConvertLB
        Sections.Strings = (
          'Trk'
          'Length')
        SectionWidths = (
          45
          57)
      end
    end
    object GroupBox6: TGroupBox
      Left = 0
      Top = 116
      Width = 452
      Height = 56
      Caption = 'Destination Directory for *.WAV files'
      TabOrder = 3
      object DDirectoryEB: TEdit
        Left = 8
        Top = 16
        Width = 280
        Height = 21
        TabOrder = 0
        OnChange = DirectoryChanged
      end
      object DDirectoryBtn: TButton
        Left = 292
        Top = 14
        Width = 60
        Height = 25
        Caption = 'Browse'
        TabOrder = 1
        OnClick = DDirectoryBtnClick
      end
      object TempDirCB: TCheckBox
        Left = 8
        Top = 38
        Width = 436
        Height = 16
        Caption = 'Use Temporary directory for files.'
        TabOrder = 2
        OnClick = TempDirCBClick
      end
    end
    object MP3DirGB: TGroupBox
      Left = 0
      Top = 176
      Width = 452
      Height = 56
      Caption = 'Destination Directory for *.MP3 files'
      TabOrder = 4
      Visible = False
      object mp3ddirEB: TEdit
        Left = 8
        Top = 16
        Width = 280
        Height = 21
        TabOrder = 0
        OnChange = DirectoryChanged
      end
      object mp3ddirbrwsbtn: TButton
        Left = 292
        Top = 14
        Width = 60
        Height = 25
        Caption = 'Browse'
        TabOrder = 1
        OnClick = DDirectoryBtnClick
      end
      object mp3TempdirChkBox: TCheckBox
        Left = 8
        Top = 38
        Width = 436
        Height = 16
        Caption = 'Use Temporary directory for files.'
        TabOrder = 2
        OnClick = TempDirCBClick
      end
    end
  end
  object LstBoxPopMenu: TPopupMenu
    object LBSort: TMenuItem
      Caption = 'Sort by Track in Accending Order'
      OnClick = LBSortClick
    end
  end
  object BrowseFolder1: TBrowseFolder
  end
  object CapHelp1: TCapHelp
    Enabled = False
  end
end
