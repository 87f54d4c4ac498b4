; ROMFONT: writes the BIOS's own 8x16 font (int 10h AX=1130h BH=06h), 4096
; bytes, to standard output.

        cpu     8086
        org     100h

        mov     ax, 1130h
        mov     bh, 06h
        int     10h                     ; ES:BP the font
        push    es
        pop     ds
        mov     dx, bp
        mov     ah, 40h
        mov     bx, 1
        mov     cx, 4096
        int     21h
        mov     ax, 4C00h
        int     21h
