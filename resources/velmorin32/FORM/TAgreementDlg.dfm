object AgreementDlg: TAgreementDlg
  Left = 220
  Top = 120
  ActiveControl = Button1
  BorderStyle = bsDialog
  Caption = 'Copyrighted Works'
  ClientHeight = 276
  ClientWidth = 420
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Position = poScreenCenter
  OnCreate = FormCreate
  object Copyright: TMemo
    Left = 8
    Top = 8
    Width = 404
    Height = 220
    Lines.Strings = (
        'Duplicating copyrighted works, such as the music on an audio CD, ' +
        'without the consent of the copyright holder is in most cases illegal.'
        ''
        'You use this program at your own risk and you alone are responsible ' +
        'for what you record, convert or copy with it.'
        ''
        'This program is provided as is, without warranty of any kind, ' +
        'expressed or implied, including the implied warranties of ' +
        'merchantability and fitness for a particular purpose. In no event ' +
        'shall its maker be liable for any damages arising out of its use.'
        ''
        'The copyright law of your country tells what you may copy for your ' +
        'own use; your public library or the copyright office of your country ' +
        'can tell you where to read it.')
    ReadOnly = True
    ScrollBars = ssVertical
    TabOrder = 3
  end
  object OKBtn: TButton
    Left = 40
    Top = 240
    Width = 100
    Height = 25
    Caption = 'I &understand'
    ModalResult = 1
    TabOrder = 0
  end
  object Button1: TButton
    Left = 160
    Top = 240
    Width = 100
    Height = 25
    Cancel = True
    Caption = 'I do not &agree'
    Default = True
    ModalResult = 2
    TabOrder = 1
  end
  object HelpBtn: TButton
    Left = 280
    Top = 240
    Width = 100
    Height = 25
    Caption = '&Help'
    TabOrder = 2
    OnClick = HelpBtnClick
  end
end
