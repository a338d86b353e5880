; The per-user installer of Tavik Mouse. makensis is given:
;   -DVERSION=<version>   the catalogue's software version
;   -DSOURCE_DIR=<dir>    the shipped layout ("Tavik Mouse.exe", Orvo.dll, skins, ...)
;   -DOUT_FILE=<file>     the installer to write
;   -DSILENT_ONLY         (tests) an installer that never shows a window
; It installs into %LOCALAPPDATA%\Programs\Tavik Mouse without elevation, adds a Start-menu
; shortcut and an uninstaller registered under the current user's Uninstall key. /S installs
; silently. A running copy is asked to end (message 1691, lParam 610) before files are
; replaced. The uninstaller keeps the user's settings unless asked: a check box, or /PURGE
; with /S.
Target amd64-unicode
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!define APP_NAME "Tavik Mouse"
!define APP_EXE "Tavik Mouse.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP_NAME}"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define SETTINGS_KEY "Software\${APP_NAME}"
!define END_MESSAGE 1691
!define END_PARAM 610

Name "${APP_NAME}"
OutFile "${OUT_FILE}"
InstallDir "$LOCALAPPDATA\Programs\${APP_NAME}"
RequestExecutionLevel user
SetCompressor /SOLID lzma
BrandingText "${APP_NAME} ${VERSION}"
!ifdef SILENT_ONLY
SilentInstall silent
!endif

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${APP_NAME}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${APP_NAME} setup"
VIAddVersionKey "LegalCopyright" "Tavik"

!define MUI_ICON "${SOURCE_DIR}\app.ico"
!define MUI_UNICON "${SOURCE_DIR}\app.ico"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\${APP_EXE}"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"

; Asks a running copy to end and waits up to five seconds for its window to go.
!macro EndRunningCopy
  FindWindow $0 "" "${APP_NAME}"
  ${If} $0 <> 0
    SendMessage $0 ${END_MESSAGE} 0 ${END_PARAM} /TIMEOUT=2000
    StrCpy $1 0
    ${DoWhile} $1 < 50
      Sleep 100
      FindWindow $0 "" "${APP_NAME}"
      ${IfThen} $0 = 0 ${|} ${ExitDo} ${|}
      IntOp $1 $1 + 1
    ${Loop}
  ${EndIf}
!macroend

Section "Install"
  !insertmacro EndRunningCopy
  SetOutPath "$INSTDIR"
  File /r /x app.ico "${SOURCE_DIR}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\${APP_NAME}.lnk" "$INSTDIR\${APP_EXE}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP_NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Tavik"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$\"$INSTDIR\${APP_EXE}$\""
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" "$\"$INSTDIR\uninstall.exe$\""
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" "$\"$INSTDIR\uninstall.exe$\" /S"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "un.${APP_NAME}" SectionProgram
  SectionIn RO
  !insertmacro EndRunningCopy
  Delete "$SMPROGRAMS\${APP_NAME}.lnk"
  ; Only what the installer put there: the folder may hold files the user added.
  Delete "$INSTDIR\${APP_EXE}"
  Delete "$INSTDIR\Orvo.dll"
  Delete "$INSTDIR\config.xml"
  RMDir /r "$INSTDIR\skins"
  RMDir /r "$INSTDIR\language"
  RMDir /r "$INSTDIR\device"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegValue HKCU "${RUN_KEY}" "${APP_NAME}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

Section /o "un.Settings and mouse profiles" SectionSettings
  RMDir /r "$LOCALAPPDATA\${APP_NAME} Files"
  DeleteRegKey HKCU "${SETTINGS_KEY}"
SectionEnd

Function un.onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/PURGE" $1
  ${IfNot} ${Errors}
    SectionSetFlags ${SectionSettings} ${SF_SELECTED}
  ${EndIf}
FunctionEnd
