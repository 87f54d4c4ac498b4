; The DOS program that znakopis-convert writes for a .com output: it loads
; the 256 glyphs of 16 rows that follow its header into the VGA's character
; generator (block 0) and ends with status 0. Built by nasm into the image
; that fontformats/DosProgram.cpp embeds; the converter fills in the header's
; fields and the font, and the reader recognises exactly this image again.
;
; With bit 0 of `flags` set it stays resident: it hooks int 10h, passes every
; call on to the BIOS and, after a mode set (AH=00h) that leaves a text mode
; of 16-row characters, loads the font again. A graphics mode gets no font
; bytes, nor does a mode set through VESA (AX=4F02h), which it passes on
; untouched. Run again, it finds the copy in
; memory through its own int 10h function and gives it the new font instead
; of staying resident a second time. The resident part is the program's
; PSP, its header, the handler and the font; the checks and messages after
; the font are given back to DOS.
;
; It refuses, with one line and status 1, a display that is no VGA, a mode
; that is no text mode of 16-row characters, and a resident copy of another
; version.
;
; The header's layout is the file format; DosProgram.cpp reads and writes
; these fields at the same offsets.

        cpu     8086
        org     100h

INSTALL_CHECK   equ     5A4Eh           ; AX asked of int 10h: 'ZN'
INSTALL_REPLY   equ     4E5Ah           ; AX answered by a resident copy
GLYPH_BYTES     equ     16
FONT_BYTES      equ     256 * GLYPH_BYTES

start:  jmp     near transient                  ; file offset 0
signature:
        db      'ZNAKOPIS'                      ; 3
version:
        db      1                               ; 11
flags:  db      0                               ; 12: bit 0 resident
codepage:
        dw      0                               ; 13: the glyphs' code page, 0 unknown
fontat: dw      font - start                    ; 15: the font's file offset
namelen:
        db      0                               ; 17: length of name, 0..8
name:   times 8 db 0                            ; 18: printed before each message

old10:  dd      0               ; the int 10h handler before this program

; --- the resident part --------------------------------------------------

handler:
        cmp     ax, INSTALL_CHECK
        je      .answer
        or      ah, ah
        jz      .mode_set
        jmp     far [cs:old10]
.answer:
        mov     ax, INSTALL_REPLY
        push    cs
        pop     es
        iret
.mode_set:
        pushf
        call    far [cs:old10]
        ; the caller gets the BIOS's registers back
        push    ax
        push    bx
        push    cx
        push    dx
        push    bp
        push    es
        call    text16
        jnz     .done
        call    load_font
.done:
        pop     es
        pop     bp
        pop     dx
        pop     cx
        pop     bx
        pop     ax
        iret

; ZF set when the screen is in a text mode (0 to 3, or 7) of 16-row
; characters, as the BIOS data area says. Keeps every register.
text16:
        push    ds
        push    ax
        mov     ax, 40h
        mov     ds, ax
        mov     al, [49h]               ; the current mode
        cmp     al, 7
        je      .height
        cmp     al, 3
        ja      .out                    ; ZF is clear
.height:
        cmp     word [85h], GLYPH_BYTES ; rows of a character
.out:
        pop     ax
        pop     ds
        ret

; Loads the font into block 0 through the handler before this program
; (int 10h AX=1100h: load user font, no mode change). Changes AX, BX, CX,
; DX, BP and ES.
load_font:
        push    cs
        pop     es
        mov     bp, font
        mov     ax, 1100h
        mov     bx, GLYPH_BYTES << 8    ; BH bytes a glyph, BL block 0
        mov     cx, 256
        xor     dx, dx
        pushf
        call    far [cs:old10]
        ret

font:   times FONT_BYTES db 0
resident_end:

; --- the transient part: checks, installing, messages -------------------

transient:
        mov     ax, 3510h               ; int 10h's handler: ES:BX
        int     21h
        mov     [old10], bx
        mov     [old10 + 2], es
        push    cs
        pop     es
        mov     ax, 1A00h               ; display combination: AL=1Ah on a VGA
        int     10h
        cmp     al, 1Ah
        jne     .no_vga
        cmp     bl, 7                   ; VGA with a monochrome display
        je      .vga
        cmp     bl, 8                   ; VGA with a colour display
        je      .vga
.no_vga:
        mov     dx, msg_no_vga
        mov     cx, msg_no_vga_len
        jmp     fail
.vga:
        call    text16
        jz      .text
        mov     dx, msg_no_text
        mov     cx, msg_no_text_len
        jmp     fail
.text:
        test    byte [flags], 1
        jnz     resident
        call    load_font
        mov     ax, 4C00h
        int     21h

resident:
        mov     ax, INSTALL_CHECK
        int     10h
        cmp     ax, INSTALL_REPLY
        jne     install
        ; ES is a copy's segment when its signature is there
        mov     si, signature
        mov     di, si
        mov     cx, version - signature
        cld
        repe    cmpsb
        jne     install
        mov     al, [version]
        cmp     al, [es:version]
        je      update
        mov     dx, msg_other_version
        mov     cx, msg_other_version_len
        jmp     fail

; The copy in memory takes the new font, and the screen shows it now.
update:
        mov     si, font
        mov     di, si
        mov     cx, FONT_BYTES / 2
        rep     movsw
        call    load_font
        mov     dx, msg_updated
        mov     cx, msg_updated_len
        call    say
        mov     ax, 4C00h
        int     21h

install:
        push    cs
        pop     es
        mov     ax, 2510h               ; int 10h's handler is ours: DS:DX
        mov     dx, handler
        int     21h
        call    load_font
        mov     es, [2Ch]               ; the environment is not needed
        mov     ax, es
        or      ax, ax
        jz      .kept
        mov     ah, 49h
        int     21h
.kept:
        mov     dx, msg_resident
        mov     cx, msg_resident_len
        call    say
        mov     ax, 3100h               ; stay resident, status 0
        mov     dx, (resident_end - start + 100h + 15) / 16
        int     21h

; One line, then status 1.
fail:
        call    say
        mov     ax, 4C01h
        int     21h

; Writes the program's name, ": ", the CX bytes at DS:DX and a line end to
; standard output.
say:
        push    cx
        push    dx
        mov     ah, 40h
        mov     bx, 1
        xor     ch, ch
        mov     cl, [namelen]
        mov     dx, name
        int     21h
        mov     ah, 40h
        mov     cx, 2
        mov     dx, colon
        int     21h
        pop     dx
        pop     cx
        mov     ah, 40h
        int     21h
        mov     ah, 40h
        mov     cx, 2
        mov     dx, line_end
        int     21h
        ret

colon:          db      ': '
line_end:       db      13, 10
msg_no_vga:     db      'needs a VGA; the font was not loaded'
msg_no_vga_len  equ     $ - msg_no_vga
msg_no_text:    db      'needs a text mode of 16-row characters; the font was not loaded'
msg_no_text_len equ     $ - msg_no_text
msg_other_version:
        db      'another version is resident; the font was not loaded'
msg_other_version_len equ $ - msg_other_version
msg_resident:   db      'resident; the font comes back after every mode set'
msg_resident_len equ    $ - msg_resident
msg_updated:    db      'the resident copy took the new font'
msg_updated_len equ     $ - msg_updated
