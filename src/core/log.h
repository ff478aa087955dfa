// Log.txt in the data folder: timed entries, fatal entries, section banners, bounded in count
// and length; its text goes to the clipboard after a fatal error or on request.
#pragma once

enum
{
    LOG_MAX_ENTRIES = 1000,
    LOG_ENTRY_SIZE = 512
};

void LOG_Open();
void LOG_Print(const char* format, ...);
void LOG_Fatal(const char* format, ...);
void LOG_Header(const char* format, ...);
void LOG_NewLine();
void LOG_Close(bool banner);
void LOG_Reopen();
bool LOG_CopyToClipboard();
bool LOG_IsOpen();
const char* APP_ClockText(bool hundredths);
