object Form1: TForm1
  Left = 192
  Top = 107
  Width = 952
  Height = 874
  Caption = 'Vemro-Bitmap Converter rev1.0'
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Menu = MainMenu1
  OnCreate = FormCreate
  object Panel2: TPanel
    Left = 0
    Top = 0
    Width = 944
    Height = 33
    Align = alTop
    BevelOuter = bvSpace
    Color = clMoneyGreen
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    object Label1: TLabel
      AutoSize = False
      Left = 496
      Top = 8
      Width = 436
      Height = 16
      Anchors = [akTop, akRight]
      Alignment = taRightJustify
      Caption = 'Made by Vemro for personal use  -  www.vemro.example'
      Font.Color = clBlue
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
    end
  end
  object Panel1: TPanel
    Left = 0
    Top = 33
    Width = 944
    Height = 388
    Align = alTop
    object Image1: TImage
      Left = 1
      Top = 1
      Width = 464
      Height = 386
      Align = alLeft
      Center = True
      IncrementalDisplay = True
      Proportional = True
      Stretch = True
    end
    object Splitter1: TSplitter
      Left = 465
      Top = 1
      Width = 3
      Height = 386
      Align = alLeft
      Cursor = crHSplit
      Color = clBtnFace
    end
    object Image2: TImage
      Left = 468
      Top = 1
      Width = 475
      Height = 386
      Align = alClient
    end
  end
  object Splitter2: TSplitter
    Left = 0
    Top = 421
    Width = 944
    Height = 3
    Align = alTop
    Cursor = crVSplit
  end
  object Memo1: TMemo
    Left = 0
    Top = 424
    Width = 944
    Height = 372
    Align = alClient
    Font.Color = clWindowText
    Font.Height = -12
    Font.Name = 'Arial'
    Font.Style = []
    ReadOnly = True
    ScrollBars = ssBoth
    TabOrder = 0
  end
  object StatusBar1: TStatusBar
    Left = 0
    Top = 796
    Width = 944
    Height = 19
    Panels = <
      item
        Width = 50
      end
      item
        Width = 50
      end>
    SimplePanel = False
  end
  object OpenDialog1: TOpenDialog
    DefaultExt = '*.bmp'
    Filter = 'BMP File (*.bmp)|*.bmp'
    InitialDir = '.'
    Title = 'Open BMP File...'
  end
  object SaveDialog1: TSaveDialog
  end
  object MainMenu1: TMainMenu
    object File1: TMenuItem
      Caption = 'File'
      object LoadBMP1: TMenuItem
        Action = Act_OpenBMP
      end
      object Saveas1: TMenuItem
        Action = Act_SaveHex
      end
      object Exit1: TMenuItem
        Caption = 'E&xit'
        ShortCut = 16465
        OnClick = Exit1Click
      end
    end
    object Image3: TMenuItem
      Caption = 'Image'
      object Convertto1: TMenuItem
        Caption = 'Convert Into'
        object N8bitColor1: TMenuItem
          Caption = '8 bit Color 233'
          ImageIndex = 1
          OnClick = N8bitColor1Click
        end
        object N8bitColor3221: TMenuItem
          Caption = '8 bit Color 323'
          ImageIndex = 2
          OnClick = N8bitColor3221Click
        end
        object N8bitColor3321: TMenuItem
          Caption = '8 bit Color 332'
          ImageIndex = 3
          OnClick = N8bitColor3321Click
        end
      end
    end
    object Help1: TMenuItem
      Caption = 'Help'
      object About1: TMenuItem
        Caption = 'About'
        OnClick = About1Click
      end
    end
  end
  object ActionList1: TActionList
    object Act_OpenBMP: TAction
      Caption = 'Open...'
      ShortCut = 16463
      OnExecute = Act_OpenBMPExecute
    end
    object Act_SaveHex: TAction
      Caption = 'Save as...'
      ShortCut = 16467
      OnExecute = Act_SaveHexExecute
      OnUpdate = Act_SaveHexUpdate
    end
    object Act_ConvertBMP: TAction
      Caption = 'Convert BMP'
      OnExecute = Act_ConvertBMPExecute
      OnUpdate = Act_ConvertBMPUpdate
    end
  end
end
