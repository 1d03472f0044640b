; The demo product installer: a real installer that behaves as the product's
; does on the command line the setup program gives it.
;   setup_oru_.exe /dir="FOLDER" /silent|/verysilent /type=Servidor|Admin
;                  [/SUPPRESSMSGBOXES] [/NORESTART] [/LOG="FILE"]
; It installs the stand-in OruServ.exe and OruAdmin.exe into FOLDER, records
; the setup type in FOLDER\tipo.txt, writes the uninstall entry "Oru_is1"
; with InstallLocation (trailing backslash) and DisplayVersion, and ends with
; exit code 0. A file it cannot write (held open, a read-only folder, a full
; disk) ends it with 5, as an installation aborted at an Abort/Retry box
; does, and writes no uninstall entry. Silent it asks no one, so
; /SUPPRESSMSGBOXES is taken as it is; /NORESTART too: it never restarts.
; Its version resource states VERSION.
; Given /LOG="FILE", it writes its log there as Inno Setup does (the file
; made anew, opened to write with only reading shared, ANSI lines): its
; version and command line, the folder and type, each file installed or not,
; and how it ends.
; For the failure paths: ORU_DEMO_EXIT=N ends it with code N before installing.
; For a long installation: ORU_DEMO_SECONDS=N makes it take N seconds more.
; Its uninstaller, unins000.exe in FOLDER, named by the entry's
; UninstallString and QuietUninstallString (with /S), runs as NSIS's do: a
; copy of itself from the temporary folder, the first returning at once. It
; removes the files installed and the uninstall entry; ORU_DEMO_SECONDS=N
; makes it take N seconds more, and ORU_DEMO_UNINSTALL_EXIT=N end with N
; before removing anything.
; For an installation that needs a restart: ORU_DEMO_RESTART=1 makes it end,
; once installed, as Inno Setup does then: with the code /RESTARTEXITCODE=N
; gives, else 0.
; makensis -DORU_SERV=... -DORU_ADMIN=... -DOUTFILE=... -DTARGET=amd64-unicode|x86-unicode -DVERSION=A.B.C
Unicode true
Target ${TARGET}
Name "Oru (demonstração)"
OutFile "${OUTFILE}"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
; The files' own times are not kept, so the same stand-ins make the same installer.
SetDateSave off
InstallDir "C:\Oru"
ShowInstDetails show

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "Oru"
VIAddVersionKey /LANG=0 "CompanyName" "Oru Sistemas para Varejo"
VIAddVersionKey /LANG=0 "FileDescription" "Oru (demonstração) - instalador"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Oru Sistemas para Varejo"

!include "FileFunc.nsh"
!include "LogicLib.nsh"

Page directory
Page instfiles

Var Type
Var LogFile
; The first file that could not be written, if any.
Var NotWritten

; A line of its log, when it has one.
!macro DemoLog text
  ${If} $LogFile != ""
    FileWrite $LogFile "${text}$\r$\n"
  ${EndIf}
!macroend

; After a file was written, or not (the error flag); the flag is cleared.
!macro Written path
  ${If} ${Errors}
    !insertmacro DemoLog "Could not write ${path}"
    ${If} $NotWritten == ""
      StrCpy $NotWritten "${path}"
    ${EndIf}
  ${Else}
    !insertmacro DemoLog "Installed ${path}"
  ${EndIf}
  ClearErrors
!macroend

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Oru_is1"

Function .onInit
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/LOG=" $R1
  ${IfNot} ${Errors}
    FileOpen $LogFile $R1 w
  ${EndIf}
  !insertmacro DemoLog "Oru demo installer ${VERSION}, command line: $CMDLINE"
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
  ClearErrors
  ${GetOptions} $R0 "/verysilent" $R1
  ${IfNot} ${Errors}
    SetSilent silent
  ${EndIf}
  StrCpy $Type "Servidor"
  ClearErrors
  ${GetOptions} $R0 "/type=" $R1
  ${IfNot} ${Errors}
    StrCpy $Type $R1
  ${EndIf}
  !insertmacro DemoLog "Folder: $INSTDIR"
  !insertmacro DemoLog "Type: $Type"
  ReadEnvStr $R2 ORU_DEMO_EXIT
  ${If} $R2 != ""
    !insertmacro DemoLog "ORU_DEMO_EXIT=$R2: ending before installing"
    !insertmacro DemoLog "Result: exit code $R2"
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
  ClearErrors
  SetOutPath "$INSTDIR"
  ; A file it cannot write sets the error flag: silent, NSIS's Abort/Retry/
  ; Ignore box shows to no one and takes Ignore; otherwise Ignore does.
  ; (Abort ends it with NSIS's own 2.)
  File "/oname=OruServ.exe" "${ORU_SERV}"
  !insertmacro Written "$INSTDIR\OruServ.exe"
  File "/oname=OruAdmin.exe" "${ORU_ADMIN}"
  !insertmacro Written "$INSTDIR\OruAdmin.exe"
  FileOpen $0 "$INSTDIR\tipo.txt" w
  FileWrite $0 "$Type"
  FileClose $0
  !insertmacro Written "$INSTDIR\tipo.txt"
  ${If} $NotWritten != ""
    ; Nothing recorded as installed: the entry left is that of what was there.
    !insertmacro DemoLog "Installation aborted: could not write $NotWritten"
    !insertmacro DemoLog "Result: exit code 5"
    SetErrorLevel 5
    Quit
  ${EndIf}
  ; The product's installer is 32-bit and writes the 32-bit view; so does
  ; this one in both builds.
  SetRegView 32
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR\"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Oru"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  ${If} ${Errors}
    !insertmacro DemoLog "Installation aborted: could not write the uninstall entry HKLM\${UNINSTALL_KEY}"
    !insertmacro DemoLog "Result: exit code 5"
    SetErrorLevel 5
    Quit
  ${EndIf}
  WriteUninstaller "$INSTDIR\unins000.exe"
  !insertmacro Written "$INSTDIR\unins000.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\unins000.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\unins000.exe" /S'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\OruAdmin.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Oru Sistemas para Varejo"
  ${GetSize} "$INSTDIR" "/S=0K" $R4 $R5 $R6
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $R4
  !insertmacro DemoLog "Installed the uninstall entry HKLM\${UNINSTALL_KEY}, version ${VERSION}"
  StrCpy $R4 0
  ReadEnvStr $R5 ORU_DEMO_RESTART
  ${If} $R5 != ""
    !insertmacro DemoLog "ORU_DEMO_RESTART=$R5: Windows must restart"
    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/RESTARTEXITCODE=" $R6
    ${IfNot} ${Errors}
      StrCpy $R4 $R6
    ${EndIf}
  ${EndIf}
  !insertmacro DemoLog "Result: exit code $R4"
  SetErrorLevel $R4
SectionEnd

Function un.onInit
  ReadEnvStr $R2 ORU_DEMO_UNINSTALL_EXIT
  ${If} $R2 != ""
    SetErrorLevel $R2
    Quit
  ${EndIf}
FunctionEnd

Section "Uninstall"
  ReadEnvStr $R3 ORU_DEMO_SECONDS
  ${If} $R3 != ""
    IntOp $R3 $R3 * 1000
    Sleep $R3
  ${EndIf}
  SetRegView 32
  Delete "$INSTDIR\OruServ.exe"
  Delete "$INSTDIR\OruAdmin.exe"
  Delete "$INSTDIR\tipo.txt"
  Delete "$INSTDIR\unins000.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  SetErrorLevel 0
SectionEnd
