; The demo product installer: a real installer that behaves as the product's
; does on the command line the setup program gives it.
;   setup_oru_.exe /dir="FOLDER" /silent /type=Servidor|Admin
; It installs the stand-in OruServ.exe and OruAdmin.exe into FOLDER, records
; the setup type in FOLDER\tipo.txt, writes the uninstall entry "Oru_is1"
; with InstallLocation (trailing backslash), and ends with exit code 0.
; For the failure paths: ORU_DEMO_EXIT=N ends it with code N before installing.
; For a long installation: ORU_DEMO_SECONDS=N makes it take N seconds more.
; makensis -DORU_SERV=... -DORU_ADMIN=... -DOUTFILE=... -DTARGET=amd64-unicode|x86-unicode
Unicode true
Target ${TARGET}
Name "Oru (demonstração)"
OutFile "${OUTFILE}"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
InstallDir "C:\Oru"
ShowInstDetails show

!include "FileFunc.nsh"
!include "LogicLib.nsh"

Page directory
Page instfiles

Var Type

Function .onInit
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/dir=" $R1
  ${IfNot} ${Errors}
    StrCpy $INSTDIR $R1
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/silent" $R1
  ${IfNot} ${Errors}
    SetSilent silent
  ${EndIf}
  StrCpy $Type "Servidor"
  ClearErrors
  ${GetOptions} $R0 "/type=" $R1
  ${IfNot} ${Errors}
    StrCpy $Type $R1
  ${EndIf}
  ReadEnvStr $R2 ORU_DEMO_EXIT
  ${If} $R2 != ""
    SetErrorLevel $R2
    Quit
  ${EndIf}
FunctionEnd

Section "Oru"
  ReadEnvStr $R3 ORU_DEMO_SECONDS
  ${If} $R3 != ""
    IntOp $R3 $R3 * 1000
    Sleep $R3
  ${EndIf}
  SetOutPath "$INSTDIR"
  File "/oname=OruServ.exe" "${ORU_SERV}"
  File "/oname=OruAdmin.exe" "${ORU_ADMIN}"
  FileOpen $0 "$INSTDIR\tipo.txt" w
  FileWrite $0 "$Type"
  FileClose $0
  ; The product's installer is 32-bit and writes the 32-bit view; so does
  ; this one in both builds.
  SetRegView 32
  WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\Oru_is1" "InstallLocation" "$INSTDIR\"
  WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\Oru_is1" "DisplayName" "Oru"
  SetErrorLevel 0
SectionEnd
