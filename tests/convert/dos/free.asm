; FREE: writes DOS's free memory, the sum of the free blocks of the memory
; control block chain, as four hexadecimal digits of paragraphs and a line
; end to standard output; its own block shrunk to what it needs first.

        cpu     8086
        org     100h

        mov     sp, stack_top           ; DOS gave this program all memory:
        mov     ah, 4Ah                 ; it keeps only its own paragraphs
        mov     bx, (stack_top - $$ + 100h + 15) / 16
        int     21h
        mov     ah, 52h                 ; the list of lists: ES:BX
        int     21h
        mov     ax, [es:bx - 2]         ; the first memory control block
        xor     dx, dx                  ; free paragraphs
.block: mov     es, ax
        mov     cx, [es:3]              ; its size
        cmp     word [es:1], 0          ; no owner: free
        jne     .owned
        add     dx, cx
.owned: cmp     byte [es:0], 'Z'        ; the last block
        je      .print
        add     ax, cx
        inc     ax
        jmp     .block
.print: mov     di, digits
        mov     cx, 4
.digit: push    cx
        mov     cl, 4
        rol     dx, cl
        pop     cx
        mov     al, dl
        and     al, 0Fh
        add     al, '0'
        cmp     al, '9'
        jbe     .put
        add     al, 'A' - '9' - 1
.put:   mov     [di], al
        inc     di
        loop    .digit
        mov     ah, 40h
        mov     bx, 1
        mov     cx, 6
        mov     dx, digits
        int     21h
        mov     ax, 4C00h
        int     21h

digits: db      '0000', 13, 10

        align   2
        times 128 db 0
stack_top:
