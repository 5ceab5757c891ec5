/* The numbers of the menu items and controls in the resource scripts, shared with the C++ code.
   Each window's menu and stored layout are resources named after its class (TMain_form, TForm1,
   TForm2); the names below follow the windows' own control names. */
#pragma once

/* TMain_form, the main window */
#define MAIN_ChopaFile1 101
#define MAIN_JoinFiles1 102
#define MAIN_Quit1 103
#define MAIN_Help1 104
#define MAIN_Label1 111
#define MAIN_Label2 112
#define MAIN_Label3 113
#define MAIN_Label4 114

/* TForm1, the split window */
#define SPLIT_MainMenu2 201
#define SPLIT_Help1 202
#define SPLIT_Input_fn_label 211
#define SPLIT_Output_fn_label 212
#define SPLIT_How_many_label 213
#define SPLIT_Note_label 214
#define SPLIT_Input_filename 221
#define SPLIT_Output_filename 222
#define SPLIT_How_many_blocks 223
#define SPLIT_Status_memo 224
#define SPLIT_Start 231
#define SPLIT_Browse 232
#define SPLIT_cancel_button 233

/* TForm2, the join window */
#define JOIN_MainMain1 301
#define JOIN_Help1 302
#define JOIN_Label1 311
#define JOIN_Label2 312
#define JOIN_Label3 313
#define JOIN_Part1filename 321
#define JOIN_output_filename 322
#define JOIN_extension 323
#define JOIN_Status_Memo 324
#define JOIN_Join_button 331
#define JOIN_Cancel_button 332
#define JOIN_browse_button 333
#define JOIN_change_extension_button 334
