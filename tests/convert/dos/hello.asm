; HELLO: a DOS program of another author, which the converter must refuse
; as a font.

        cpu     8086
        org     100h

        mov     ah, 09h
        mov     dx, text
        int     21h
        mov     ax, 4C00h
        int     21h

text:   db      'Hello', 13, 10, '$'
