/* The format of a stored window layout: an RCDATA resource named after the window's class, read
   by win32/stored_layout.cpp. Sizes and positions are pixels at 96 dots per inch.

   The window, first:
     caption (wide text), outer width, outer height (frame, title bar and menu bar included),
     colour (32 bits), help file name (wide text)
   then one row per control, in tab order (the order in which the controls are made):
     kind, id, left, top, width, height (inside the client area), flags,
     text colour (32 bits), background colour (32 bits),
     font face (wide text), character height in pixels, font style, character set,
     caption or initial text (wide text)
   and LAYOUT_END. Numbers are 16 bits unless the format says 32; wide texts end in "\0".
   Shared by the resource scripts and the C++ code, so it holds only plain numbers. */
#pragma once

#define LAYOUT_END 0
#define LAYOUT_LABEL 1
#define LAYOUT_EDIT 2
#define LAYOUT_MEMO 3
#define LAYOUT_BUTTON 4

/* Flags of a control. */
#define LAYOUT_READ_ONLY 1

/* Font styles. */
#define LAYOUT_BOLD 1
#define LAYOUT_ITALIC 2

/* Character sets, numbered as the system numbers them. */
#define LAYOUT_ANSI_CHARSET 0
#define LAYOUT_DEFAULT_CHARSET 1

/* Colours: a COLORREF (0x00BBGGRR), a system colour (0xFF000000 plus its index), or the colour of
   the window the control stands on. */
#define clScrollBar 0xFF000000L
#define clWindow 0xFF000005L
#define clWindowText 0xFF000008L
#define clBtnFace 0xFF00000FL
#define clBlue 0x00FF0000L
#define ParentColor 0x1FFFFFFFL
