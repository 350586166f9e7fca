// The 32-byte identity image in EEPROM cells 0x00 to 0x1F. Two-byte
// identifiers are stored low byte first and shown high byte first.
//
//   00  78 00 00 00   04 VID   06 DID   08 RID   09 00 00 10
//   0C  SVID          0E SID   10..1F  00
#include <stdio.h>
#include <string.h>

#include "app/device_state.h"
#include "device/qz573dll.h"
#include "features/eeprom/eeprom.h"
#include "ui/hex_field.h"
#include "ui/message_box.h"
#include "ui/resource_ids.h"
#include "ui/wait_cursor.h"

#define IMAGE_VID 0x04
#define IMAGE_DID 0x06
#define IMAGE_RID 0x08
#define IMAGE_SVID 0x0C
#define IMAGE_SID 0x0E

// Four characters and the terminating zero; two for RID.
#define ID_WORD_BUFFER 5
#define ID_BYTE_BUFFER 3

static void ShowIdentityWord(int fieldId, const IdentityImage image, int offset)
{
    char text[8];
    snprintf(text, sizeof text, "%02X%02X", image[offset + 1], image[offset]);
    SetDlgItemTextA(g_hIdentityDlg, fieldId, text);
}

void ReadIdentityImage(void)
{
    IdentityImage image;
    BeginWaitCursor();
    for (UCHAR cell = 0; cell < IDENTITY_IMAGE_SIZE; ++cell) {
        if (!QZ573mReadI2C(g_deviceIndex, EEPROM_I2C_ADDRESS, cell, &image[cell])) {
            // Nothing was written: say it was the read that failed.
            ShowPlainBox(g_hIdentityDlg, "读EEPROM失败,可能EEPROM损坏或没有连接", CAPTION_INFO);
            return;
        }
    }
    // The constant bytes are not checked: any image is shown as it stands.
    ShowIdentityWord(IDC_ID_VID, image, IMAGE_VID);
    ShowIdentityWord(IDC_ID_DID, image, IMAGE_DID);
    char rid[4];
    snprintf(rid, sizeof rid, "%02X", image[IMAGE_RID]);
    SetDlgItemTextA(g_hIdentityDlg, IDC_ID_RID, rid);
    ShowIdentityWord(IDC_ID_SVID, image, IMAGE_SVID);
    ShowIdentityWord(IDC_ID_SID, image, IMAGE_SID);
    EndWaitCursor();
}

// Fields are not validated: an empty one gives 0, a short one a smaller number.
static void TakeIdentityWord(int fieldId, IdentityImage image, int offset)
{
    HexFieldText field = ReadHexField(g_hIdentityDlg, fieldId, ID_WORD_BUFFER);
    ULONG value = HexTextToValue(field.text, field.length, HEX_WORD);
    image[offset] = (UCHAR)(value & 0xFF);
    image[offset + 1] = (UCHAR)(value >> 8);
}

static void BuildIdentityImage(IdentityImage image)
{
    memset(image, 0, IDENTITY_IMAGE_SIZE);
    image[0x00] = 0x78;
    TakeIdentityWord(IDC_ID_VID, image, IMAGE_VID);
    TakeIdentityWord(IDC_ID_DID, image, IMAGE_DID);
    HexFieldText rid = ReadHexField(g_hIdentityDlg, IDC_ID_RID, ID_BYTE_BUFFER);
    image[IMAGE_RID] = (UCHAR)HexTextToValue(rid.text, rid.length, HEX_BYTE);
    image[0x0B] = 0x10;
    TakeIdentityWord(IDC_ID_SVID, image, IMAGE_SVID);
    TakeIdentityWord(IDC_ID_SID, image, IMAGE_SID);
}

void WriteIdentityImage(void)
{
    IdentityImage image;
    BuildIdentityImage(image);
    BeginWaitCursor();
    for (UCHAR cell = 0; cell < IDENTITY_IMAGE_SIZE; ++cell) {
        if (!QZ573mWriteI2C(g_deviceIndex, EEPROM_I2C_ADDRESS, cell, image[cell])) {
            // The cells before this one keep their new bytes; nothing is undone.
            ShowPlainBox(g_hIdentityDlg, "写EEPROM失败,可能EEPROM损坏或没有连接", CAPTION_INFO);
            return;
        }
        // The part acknowledges nothing during its write cycle.
        Sleep(EEPROM_WRITE_DELAY_MS);
    }
    ShowPlainBox(g_hIdentityDlg, "写EEPROM完成", CAPTION_INFO);
}
